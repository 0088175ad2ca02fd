#pragma once
// Moves a rectangle of any readable format into float pixels and back.
#include "platform/gfximage/Image.h"

namespace gfx
{

bool CanReadFormat(Format format);
bool CanWriteFormat(Format format);

// `rect` must lie inside `source`.
void ReadRegion(const ImageView& source, const Rect& rect, RgbaImage& pixels);

// `pixels` has the size of `rect`, which lies inside `target`. Block formats
// re-encode each block the rectangle touches and keep that block's other pixels.
void WriteRegion(const MutableImageView& target, const Rect& rect, const RgbaImage& pixels);

} // namespace gfx
