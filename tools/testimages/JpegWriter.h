#pragma once
// JPEGs written by libjpeg, in the codings and colour spaces a decoder meets.
#include "platform/gfximage/ImageTypes.h"

#include <cstdint>
#include <vector>

namespace gfxtest
{

enum class JpegColour
{
    Colour, // YCbCr
    Grey,   // the red channel
    Cmyk,   // inverted, as image editors store it: C, M, Y = R, G, B and K = 255
    Ycck,   // the same ink, stored as YCCK
};

struct JpegOptions
{
    JpegColour colour = JpegColour::Colour;
    bool progressive = false;
    bool arithmetic = false;
    unsigned restartRows = 0; // a restart marker every this many rows of blocks
    int quality = 95;
};

std::vector<uint8_t> WriteJpeg(const gfx::ImageView& argb, const JpegOptions& options = {});

} // namespace gfxtest
