#pragma once
// Copies a rectangle of pixels from memory into a surface, converting between
// formats (DXT compression included) and scaling with a filter when the two
// rectangles differ in size.
#include "platform/gfximage/ImageTypes.h"

#include <cstdint>

namespace gfx
{

// Null rectangles mean the whole image. `filter` is an ImageFilter word;
// `colorKey`, unless 0, is an A8R8G8B8 colour whose source pixels become
// transparent black. Same format and same size copy the bytes unchanged, in
// any format that has bytes (also those no converter reads or writes).
ImageResult LoadSurfaceFromMemory(const MutableImageView& target, const Rect* targetRect,
                                  const ImageView& source, const Rect* sourceRect, uint32_t filter,
                                  uint32_t colorKey);

} // namespace gfx
