/*
 * Converts one 16 x 16 ARGB picture into each listed format with LoadSurfaceFromMemory and back
 * with ToArgb, then compares every pixel channel by channel against what the format can keep. A
 * second test checks the row-size, row-count and byte-size arithmetic for block and pixel formats.
 */
#include "TestImages.h"
#include "platform/gfximage/ImageLayout.h"
#include "platform/gfximage/SurfaceLoader.h"

#include <gtest/gtest.h>

#include <cmath>

using gfx::Format;

// A colour picture goes into each format and back; what comes back differs by
// no more than the format's precision, and formats without colour or alpha
// lose exactly that.
TEST(PixelCodec, EveryFormatRoundTripsWithinItsPrecision)
{
    struct Case
    {
        Format format;
        // Roughly half a step of the stored bit depth: 4 for five bits (255 / 31 ≈ 8.2), 9 for
        // four bits (step 17), 43 for two-bit alpha (step 85) and 128 for one-bit alpha.
        int tolerance, alphaTolerance; // per 8-bit channel
        // With colour and grey both false, red, green and blue must come back 0. With alpha false,
        // alpha must come back 255. With grey true, all three must equal the luminance.
        bool colour, alpha, grey;
    };
    const Case cases[] = {
        {Format::A8R8G8B8, 0, 0, true, true, false},      {Format::X8R8G8B8, 0, 0, true, false, false},
        {Format::A8B8G8R8, 0, 0, true, true, false},      {Format::X8B8G8R8, 0, 0, true, false, false},
        {Format::R8G8B8, 0, 0, true, false, false},       {Format::R5G6B5, 4, 0, true, false, false},
        {Format::X1R5G5B5, 4, 0, true, false, false},     {Format::A1R5G5B5, 4, 128, true, true, false},
        {Format::A4R4G4B4, 9, 9, true, true, false},      {Format::A2R10G10B10, 0, 43, true, true, false},
        {Format::A2B10G10R10, 0, 43, true, true, false},  {Format::A16B16G16R16, 0, 0, true, true, false},
        {Format::A16B16G16R16F, 0, 0, true, true, false}, {Format::A32B32G32R32F, 0, 0, true, true, false},
        {Format::A8, 0, 0, false, true, false},           {Format::L8, 1, 0, false, false, true},
        {Format::A8L8, 1, 0, false, true, true},          {Format::L16, 1, 0, false, false, true},
    };
    // Alpha runs 0..255 across the columns, red 0..240 down the rows, green 255..15, and blue x *
    // y up to 225, so every channel varies.
    const gfx::Image source =
        gfxtest::MakeArgbImage(16, 16,
                               [](uint32_t x, uint32_t y)
                               { return (x * 17u) << 24 | (y * 16u) << 16 | (255 - x * 16) << 8 | x * y; });
    for (const Case& c : cases)
    {
        gfx::Image converted = gfx::MakeImage(16, 16, c.format);
        ASSERT_TRUE(gfx::LoadSurfaceFromMemory(converted.MutableView(), nullptr, source.View(), nullptr,
                                               gfx::ImageFilter::None, 0));
        const gfx::Image back = gfxtest::ToArgb(converted.View());
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x)
            {
                const uint32_t in = gfxtest::ArgbAt(source.View(), x, y),
                               out = gfxtest::ArgbAt(back.View(), x, y);
                const int alpha = int(out >> 24), expectedAlpha = c.alpha ? int(in >> 24) : 255;
                ASSERT_LE(std::abs(alpha - expectedAlpha), c.alphaTolerance) << uint32_t(c.format);
                for (int shift : {16, 8, 0})
                {
                    const int channel = int((out >> shift) & 0xFF);
                    int expected = int((in >> shift) & 0xFF);
                    // Rec. 709 luminance weights, rounded to the nearest integer.
                    if (c.grey)
                        expected = int(std::lround(0.2126 * ((in >> 16) & 0xFF) +
                                                   0.7152 * ((in >> 8) & 0xFF) + 0.0722 * (in & 0xFF)));
                    else if (!c.colour)
                        expected = 0;
                    ASSERT_LE(std::abs(channel - expected), c.tolerance)
                        << "format " << uint32_t(c.format) << " at " << x << "," << y << " shift " << shift;
                }
            }
    }
}

TEST(ImageLayout, RowsOfBlocksAndPixels)
{
    // Width 2 still takes one DXT1 block of 8 bytes; width 9 takes three 16-byte DXT5 blocks.
    EXPECT_EQ(gfx::ImageRowBytes(Format::DXT1, 2), 8u);
    EXPECT_EQ(gfx::ImageRowBytes(Format::DXT5, 9), 48u);
    // A height of 6 rounds up to two block rows.
    EXPECT_EQ(gfx::ImageRowCount(Format::DXT3, 6), 2u);
    EXPECT_EQ(gfx::ImageByteSize(Format::ATI1, 8, 8), 32u);
    // R8G8B8 rows are 9 bytes with no padding, so 3 x 2 is 18 bytes.
    EXPECT_EQ(gfx::ImageByteSize(Format::R8G8B8, 3, 2), 18u);
    EXPECT_EQ(gfx::ImageByteSize(Format::NullTarget, 4, 4), 0u);
}
