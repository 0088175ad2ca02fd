/*
 * Tests gfx conversions between float ColorValue channels and pixel bytes, for each format. It
 * covers 32-bit ARGB words, the eight-bit layouts with and without alpha, packed and float
 * formats, clamping, half floats, and depth/stencil writes. CanEncodeColor reports which formats
 * EncodeColor refuses.
 */
#include "platform/gfx/ColorCodec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

using namespace gfx;

TEST(ColorCodec, ArgbWordRoundTripsThroughEveryEightBitLayout)
{
    // The word 0x80FF4010 holds alpha 0x80, red 0xFF, green 0x40 and blue 0x10.
    const ColorValue c = ArgbToColor(0x80FF4010);
    EXPECT_EQ(ColorToArgb(c), 0x80FF4010u);

    uint8_t out[4];
    ASSERT_TRUE(EncodeColor(Format::A8R8G8B8, c, out));
    EXPECT_EQ(out[0], 0x10); // memory order: blue, green, red, alpha
    EXPECT_EQ(out[3], 0x80);
    // A8B8G8R8 stores red first, so out[0] is 0xFF and out[2] is the blue 0x10.
    ASSERT_TRUE(EncodeColor(Format::A8B8G8R8, c, out));
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[2], 0x10);
    ASSERT_TRUE(EncodeColor(Format::X8R8G8B8, c, out));
    EXPECT_EQ(out[3], 0xFF) << "unused byte reads back opaque";
    ColorValue back;
    ASSERT_TRUE(DecodeColor(Format::X8R8G8B8, out, back));
    EXPECT_EQ(back.a, 1.0f);
}

TEST(ColorCodec, EveryChannelValueOfTheArgbWordsMatchesTheSwappedLayout)
{
    // A8B8G8R8 holds the same channels with red and blue swapped in memory.
    for (uint32_t v = 0; v < 256; ++v)
        for (uint32_t shift : {0u, 8u, 16u, 24u})
        {
            // XOR with v << shift runs one byte position through all 256 values while the other
            // three keep the base value.
            const uint32_t word = 0x5A3C7E01u ^ (v << shift);
            uint8_t argb[4], abgr[4];
            std::memcpy(argb, &word, 4);
            std::memcpy(abgr, argb, 4);
            std::swap(abgr[0], abgr[2]);
            for (Format f : {Format::A8R8G8B8, Format::X8R8G8B8})
            {
                ColorValue c, swapped;
                ASSERT_TRUE(DecodeColor(f, argb, c));
                ASSERT_TRUE(
                    DecodeColor(f == Format::A8R8G8B8 ? Format::A8B8G8R8 : Format::X8B8G8R8, abgr, swapped));
                // The check is bitwise, so even a sign-of-zero difference between the two decodes
                // fails.
                ASSERT_EQ(std::memcmp(&c, &swapped, sizeof c), 0) << word;
                uint8_t out[4], outSwapped[4];
                ASSERT_TRUE(EncodeColor(f, c, out));
                ASSERT_TRUE(
                    EncodeColor(f == Format::A8R8G8B8 ? Format::A8B8G8R8 : Format::X8B8G8R8, c, outSwapped));
                std::swap(outSwapped[0], outSwapped[2]);
                ASSERT_EQ(std::memcmp(out, outSwapped, 4), 0) << word;
                // The X8 layouts write 0xFF into the unused byte whatever it held, so only
                // A8R8G8B8 echoes byte 3.
                const uint8_t expected[4] = {argb[0], argb[1], argb[2],
                                             f == Format::A8R8G8B8 ? argb[3] : uint8_t(0xFF)};
                ASSERT_EQ(std::memcmp(out, expected, 4), 0) << word;
            }
        }
}

TEST(ColorCodec, PackedAndWideFormats)
{
    struct Case
    {
        Format format;
        ColorValue in;
        uint32_t bytes;
        // Reading the pixel into a zeroed uint64 with memcpy gives this value only on a
        // little-endian host.
        uint64_t expected; // little-endian value of the pixel
    };
    // Worked cases: R5G6B5 with full red and blue is 0xF800 | 0x001F = 0xF81F. A1R5G5B5 with alpha
    // and green is 0x8000 | 0x03E0 = 0x83E0. A2R10G10B10 with full red and alpha is 0x3FF00000 |
    // 0xC0000000 = 0xFFF00000.
    const Case cases[] = {
        {Format::R5G6B5, {1, 0, 1, 1}, 2, 0xF81F},
        {Format::A1R5G5B5, {0, 1, 0, 1}, 2, 0x83E0},
        {Format::A4R4G4B4, {1, 1, 1, 0}, 2, 0x0FFF},
        {Format::A2R10G10B10, {1, 0, 0, 1}, 4, 0xFFF00000},
        {Format::G16R16, {1, 0, 0, 0}, 4, 0x0000FFFF},
        {Format::A8, {1, 1, 1, 0.5f}, 1, 0x80},
        {Format::L8, {1, 1, 1, 1}, 1, 0xFF},
        {Format::R16F, {1, 0, 0, 0}, 2, 0x3C00},
        {Format::R32F, {0.5f, 0, 0, 0}, 4, 0x3F000000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(uint32_t(c.format));
        uint8_t out[16] = {};
        ASSERT_TRUE(EncodeColor(c.format, c.in, out));
        uint64_t v = 0;
        std::memcpy(&v, out, c.bytes);
        EXPECT_EQ(v, c.expected);
    }
    EXPECT_FALSE(CanEncodeColor(Format::DXT1));
    EXPECT_FALSE(CanEncodeColor(Format::D24S8));
    EXPECT_FALSE(CanEncodeColor(Format::P8));
}

TEST(ColorCodec, OutOfRangeChannelsAreClampedNotWrapped)
{
    uint8_t out[4];
    // Channels are in the order red, green, blue, alpha. 2.0 and 1e30 clamp to 0xFF, -1 clamps to
    // 0, and NaN also gives 0.
    ASSERT_TRUE(EncodeColor(Format::A8R8G8B8, {2.0f, -1.0f, NAN, 1e30f}, out));
    EXPECT_EQ(out[2], 0xFF); // red
    EXPECT_EQ(out[1], 0x00); // green
    EXPECT_EQ(out[0], 0x00); // blue (NaN)
    EXPECT_EQ(out[3], 0xFF); // alpha
}

TEST(ColorCodec, HalfFloats)
{
    const float values[] = {0.0f, 1.0f, -2.5f, 65504.0f, 0.000061035156f, 5.9604645e-8f, 0.333f};
    for (float v : values)
        EXPECT_NEAR(HalfToFloat(FloatToHalf(v)), v, std::fabs(v) / 1000) << v;
    // Values too large for a half become infinity, 0x7C00, rather than wrapping.
    EXPECT_EQ(FloatToHalf(1e6f), 0x7C00);
    EXPECT_TRUE(std::isnan(HalfToFloat(FloatToHalf(NAN))));
    // 1 + 2⁻¹⁰ is one step above 1.0 in half precision. 1 + 2⁻¹¹ lies exactly halfway, and ties to
    // even keep it at 0x3C00.
    EXPECT_EQ(FloatToHalf(1.0009765625f), 0x3C01);
    EXPECT_EQ(FloatToHalf(1.00048828125f), 0x3C00) << "ties round to even";
}

TEST(ColorCodec, DepthAndStencilWriteOnlyTheirPart)
{
    uint8_t d24s8[4] = {0x11, 0x22, 0x33, 0x44};
    // With only depth written, depth 1.0 fills the upper 24 bits with 0xFFFFFF and the old stencil
    // byte 0x11 stays.
    ASSERT_TRUE(EncodeDepthStencil(Format::D24S8, 1.0f, 0, true, false, d24s8));
    uint32_t v;
    std::memcpy(&v, d24s8, 4);
    EXPECT_EQ(v, 0xFFFFFF11u);
    // With only the stencil written, the depth bits stay and the low byte becomes 0x07.
    ASSERT_TRUE(EncodeDepthStencil(Format::D24S8, 0.0f, 0x7, false, true, d24s8));
    std::memcpy(&v, d24s8, 4);
    EXPECT_EQ(v, 0xFFFFFF07u);

    uint8_t d16[2] = {};
    ASSERT_TRUE(EncodeDepthStencil(Format::D16, 0.5f, 0, true, true, d16));
    // 0.5 × 65535 = 32767.5, which rounds to 0x8000.
    EXPECT_EQ(d16[0] | d16[1] << 8, 0x8000);
    EXPECT_FALSE(EncodeDepthStencil(Format::A8R8G8B8, 1.0f, 0, true, true, d24s8));
}
