/*
 * Decodes and encodes single 4x4 compressed blocks. The DXT formats go straight to libsquish; ATI1
 * and ATI2 are decoded by passing each 8-byte channel half through libsquish's DXT5 alpha decoder.
 * DecodeBlock and EncodeBlock convert between libsquish's per-pixel RGBA bytes and the layer's
 * colour values.
 */
#include "platform/gfx/BlockCodec.h"

#include "platform/gfx/ColorCodec.h"

#include <squish.h>

#include <cstring>

namespace gfx
{
namespace
{

// Zero marks a format libsquish cannot take, which both capability checks rely on.
int SquishFlags(Format format)
{
    switch (format)
    {
    case Format::DXT1:
        return squish::kDxt1;
    case Format::DXT3:
        return squish::kDxt3;
    case Format::DXT5:
        return squish::kDxt5;
    default:
        return 0;
    }
}

// The one-channel block is laid out like the alpha half of a DXT5 block, so
// the library decodes it as that alpha.
void DecodeChannelBlock(const uint8_t* block, uint8_t channel[16])
{
    // The colour half stays zero and is ignored; of each decoded RGBA pixel only byte 3, the
    // alpha, is kept.
    uint8_t dxt5[16] = {};
    std::memcpy(dxt5, block, 8);
    squish::u8 rgba[64];
    squish::Decompress(rgba, dxt5, squish::kDxt5);
    for (int i = 0; i < 16; ++i)
        channel[i] = rgba[i * 4 + 3];
}

} // namespace

bool CanDecodeBlocks(Format format)
{
    return SquishFlags(format) != 0 || format == Format::ATI1 || format == Format::ATI2;
}

bool CanEncodeBlocks(Format format)
{
    return SquishFlags(format) != 0;
}

void DecodeBlockArgb(Format format, const uint8_t* block, uint32_t pixels[16])
{
    if (format == Format::ATI1 || format == Format::ATI2)
    {
        uint8_t red[16], green[16] = {};
        DecodeChannelBlock(block, red);
        // ATI1 leaves green at zero; blue is always zero and alpha opaque.
        if (format == Format::ATI2) DecodeChannelBlock(block + 8, green);
        for (int i = 0; i < 16; ++i)
            pixels[i] = MakeArgb(255, red[i], green[i], 0);
        return;
    }
    // DXT2 and DXT4 decode as DXT3 and DXT5, so premultiplied colour is not divided back out.
    const int flags = format == Format::DXT2   ? squish::kDxt3
                      : format == Format::DXT4 ? squish::kDxt5
                                               : SquishFlags(format);
    squish::u8 rgba[64];
    squish::Decompress(rgba, block, flags);
    for (int i = 0; i < 16; ++i)
        pixels[i] = MakeArgb(rgba[i * 4 + 3], rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
}

void DecodeBlock(Format format, const uint8_t* block, ColorValue pixels[16])
{
    uint32_t argb[16];
    DecodeBlockArgb(format, block, argb);
    for (int i = 0; i < 16; ++i)
        pixels[i] = ArgbToColor(argb[i]);
}

void EncodeBlock(Format format, const ColorValue pixels[16], int mask, uint8_t* block)
{
    squish::u8 rgba[64];
    for (int i = 0; i < 16; ++i)
    {
        const uint32_t argb = ColorToArgb(pixels[i]);
        // The word is split by shifts, bits 16-23 to red, 8-15 to green, 0-7 to blue and 24-31 to
        // alpha, into libsquish's R, G, B, A byte order.
        rgba[i * 4] = squish::u8(argb >> 16);
        rgba[i * 4 + 1] = squish::u8(argb >> 8);
        rgba[i * 4 + 2] = squish::u8(argb);
        rgba[i * 4 + 3] = squish::u8(argb >> 24);
    }
    // Only DXT1, DXT3 and DXT5 give nonzero flags, so callers check CanEncodeBlocks first.
    squish::CompressMasked(rgba, mask, block, SquishFlags(format));
}

} // namespace gfx
