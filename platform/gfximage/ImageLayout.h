#pragma once
// Tightly packed sizes of pixel memory, as image files and plain buffers hold
// it (device surfaces pad rows; their pitch comes with the view).
#include "platform/gfx/FormatInfo.h"

#include <cstdint>

namespace gfx
{

// Bytes of one pixel, or of one 4x4 block; 0 for formats that hold no bytes.
uint32_t ImageElementBytes(Format format);

// 4 for block formats, 1 otherwise.
uint32_t ImageElementEdge(Format format);

// Bytes of one tightly packed row (of pixels or blocks) and the number of rows
// of `height` pixels; 0 for formats that hold no bytes.
uint64_t ImageRowBytes(Format format, uint32_t width);
uint64_t ImageRowCount(Format format, uint32_t height);
uint64_t ImageByteSize(Format format, uint32_t width, uint32_t height);

} // namespace gfx
