#pragma once
// Scaling of float pixels with the surface loader's filters.
#include "platform/gfximage/Image.h"

#include <cstdint>

namespace gfx
{

// `filter` is an ImageFilter word. Point takes the nearest pixel; Linear blends
// the two nearest; Triangle is a tent widened to the shrink factor; Box averages
// the pixels a target pixel covers when shrinking and repeats pixels when
// enlarging; None copies the overlap and leaves the rest transparent black.
// An index outside 0..size-1 brought back inside by wrapping around, or by
// mirroring at the edges.
uint32_t FoldIndex(int64_t index, uint32_t size, bool mirror);

RgbaImage Resample(const RgbaImage& source, uint32_t width, uint32_t height, uint32_t filter);

} // namespace gfx
