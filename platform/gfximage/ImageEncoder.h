#pragma once
// Writes a rectangle of a surface as an image file into memory; the caller
// stores the bytes through its own file system.
#include "platform/gfximage/ImageTypes.h"

#include <cstdint>
#include <vector>

namespace gfx
{

// PNG, BMP, TGA and JPG hold 8-bit colour, with alpha when the surface's
// format has alpha (JPG never). DDS keeps the surface's format. A null
// rectangle means the whole surface.
ImageResult SaveSurfaceToMemory(std::vector<uint8_t>& file, ImageFileType type, const ImageView& source,
                                const Rect* rect);

} // namespace gfx
