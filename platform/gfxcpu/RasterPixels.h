#pragma once
// Spans of pixels of the render-target formats without a fast path, to and
// from red, green, blue and alpha floats. One function pair per format, chosen
// once a draw; channels a format lacks read as 1 and are not written, as the
// colour codec does for single pixels.
#include "platform/gfx/Format.h"

#include <cstdint>

namespace gfx::raster
{

using Rgba = float[4];

struct PixelCodec
{
    int32_t bytes = 0;
    void (*decode)(const uint8_t* in, int32_t count, Rgba* out) = nullptr;
    void (*encode)(const Rgba* in, int32_t count, uint8_t* out) = nullptr;
};

// Null for formats that cannot be drawn into.
const PixelCodec* FindPixelCodec(Format format);

} // namespace gfx::raster
