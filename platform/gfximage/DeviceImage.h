#pragma once
// The image services on the graphics layer's surfaces and textures (next to
// their forms on plain views): surfaces are read and written in place through
// their bytes and pitch.
#include "platform/gfx/Surface.h"
#include "platform/gfx/Texture.h"
#include "platform/gfximage/Image.h"
#include "platform/gfximage/ImageEncoder.h"
#include "platform/gfximage/NormalMap.h"
#include "platform/gfximage/SurfaceLoader.h"

#include <cstdint>
#include <vector>

namespace gfx
{

ImageView ViewOf(const Surface& surface);
MutableImageView MutableViewOf(Surface& surface);

// As the view forms; a surface that is locked at the moment is refused.
ImageResult LoadSurfaceFromMemory(Surface& target, const Rect* targetRect, const ImageView& source,
                                  const Rect* sourceRect, uint32_t filter, uint32_t colorKey);
ImageResult SaveSurfaceToMemory(std::vector<uint8_t>& file, ImageFileType type, const Surface& source,
                                const Rect* rect);

// Rebuilds the levels below `sourceLevel` each from the one above it
// (ImageFilter::Default means Box).
ImageResult FilterTexture(Texture& texture, uint32_t sourceLevel, uint32_t filter);

// Fills every level of `texture` from a decoded file: the levels the file
// holds are converted (and scaled with `filter` where the sizes differ), the
// others are filtered down from the level above with `mipFilter`.
ImageResult LoadTextureFromImage(Texture& texture, const DecodedImage& image, uint32_t filter,
                                 uint32_t mipFilter);

// The normal map of `source`'s top level goes into `target`'s top level; the
// target's further levels are filtered down from it.
ImageResult ComputeNormalMap(Texture& target, const Texture& source, uint32_t flags, uint32_t channel,
                             float amplitude);

} // namespace gfx
