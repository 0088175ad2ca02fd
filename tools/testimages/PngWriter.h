#pragma once
// PNGs written by libpng, in every colour type, depth and row order.
#include "platform/gfximage/ImageTypes.h"

#include <cstdint>
#include <vector>

namespace gfxtest
{

enum class PngColour
{
    Grey, // the red channel
    GreyAlpha,
    Rgb,
    Rgba,
    Palette, // the image's own colours; transparency (tRNS) when any is not opaque
};

struct PngOptions
{
    PngColour colour = PngColour::Rgba;
    int depth = 8; // 16 for any but Palette; 1, 2 or 4 for Grey and Palette (the top bits)
    bool interlaced = false;
    bool colourKey = false; // Grey and Rgb: a tRNS key of the first pixel's colour
};

std::vector<uint8_t> WritePng(const gfx::ImageView& argb, const PngOptions& options = {});

} // namespace gfxtest
