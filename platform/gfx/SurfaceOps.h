#pragma once
// Pixel work on whole rectangles of surfaces: colour fills and copies with point
// or linear filtering. The device's colour fills, stretch copies and read-backs
// run on these.
#include "platform/gfx/Surface.h"

namespace gfx
{

// The part of `r` inside a width x height surface (possibly empty).
Rect ClipRect(const Rect& r, uint32_t width, uint32_t height);
Rect Intersect(const Rect& a, const Rect& b);
bool IsEmpty(const Rect& r);
// `r` lies inside the surface and is not empty.
bool RectInside(const Rect& r, const Surface& s);
Rect WholeRect(const Surface& s);

// False when the format has no colour encoding (block, depth, unknown formats).
bool FillColor(Surface& s, const Rect& r, const ColorValue& c);

// Copies `sr` of `src` to `dr` of `dst`, both inside their surfaces. The same
// format and size copy bytes as they are (block formats on their 4x4 grid);
// otherwise each destination pixel is decoded from the source with point or
// linear filtering and encoded in the destination format. InvalidCall for what
// cannot be converted or scaled.
Result CopyRect(const Surface& src, const Rect& sr, Surface& dst, const Rect& dr, TextureFilter filter);

} // namespace gfx
