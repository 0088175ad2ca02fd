/*
 * Encodes ARGB test pictures into DXT1, DXT3 or DXT5, or writes ATI1 and ATI2 blocks by hand, then
 * expands them back to ARGB and compares. Convert runs the whole-image surface loader into a fresh
 * image of the target format, and gfxtest::ToArgb does the reverse. Some pictures must come back
 * bit for bit: the checkerboard, the two-colour blocks, the 4-bit alpha steps and the hand-written
 * blocks. Gradients need only stay within a per-channel tolerance.
 */
#include "TestImages.h"
#include "platform/gfximage/SurfaceLoader.h"

#include <gtest/gtest.h>

using gfx::Format;
namespace ImageFilter = gfx::ImageFilter;
using gfxtest::ArgbAt;

namespace
{

// EXPECT_TRUE records a failed load but still returns the target, so the caller goes on comparing
// whatever bytes it holds.
gfx::Image Convert(const gfx::ImageView& source, Format format)
{
    gfx::Image target = gfx::MakeImage(source.width, source.height, format);
    EXPECT_TRUE(
        gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, source, nullptr, ImageFilter::Box, 0));
    return target;
}

// Every channel varies across a block, so a 4x4 block holds more colours than DXT's four. At x=15,
// y=15 of a 16 by 16 image, alpha is 120, red 195, green 165 and blue 150, and none of them
// carries into the next byte.
gfx::Image Gradient(uint32_t width, uint32_t height)
{
    return gfxtest::MakeArgbImage(width, height,
                                  [](uint32_t x, uint32_t y) {
                                      return (255 - x * 9) << 24 | (x * 13) << 16 | (y * 11) << 8 |
                                             (x + y) * 5;
                                  });
}

} // namespace

// The missing-texture checkerboard: opaque white and transparent black pixels
// in every block need DXT1's three-colour mode with its transparent colour.
TEST(BlockCompression, Dxt1KeepsAOnePixelTransparentCheckerboardExactly)
{
    const gfx::Image board = gfxtest::MakeArgbImage(
        64, 64, [](uint32_t x, uint32_t y) { return (x + y) % 2 == 0 ? 0xFFFFFFFFu : 0x00000000u; });
    const gfx::Image dxt1 = Convert(board.View(), Format::DXT1);
    // 64 by 64 pixels make 16 by 16 blocks of 8 bytes each, 2048 bytes.
    EXPECT_EQ(dxt1.bytes.size(), 16u * 16u * 8u);
    const gfx::Image back = gfxtest::ToArgb(dxt1.View());
    // Exact equality means the transparent pixels must come back as black with alpha 0, not just
    // with alpha 0.
    EXPECT_EQ(back.bytes, board.bytes);
}

TEST(BlockCompression, RoundTripsStayWithinQuantisation)
{
    struct Case
    {
        Format format;
        uint32_t width, height;
        // The largest absolute difference allowed in each 8-bit channel between the source and its
        // round trip.
        int colourTolerance, alphaTolerance;
    };
    // A gradient block spans more than DXT's four colours; 6 x 10 has partial blocks.
    const Case cases[] = {
        {Format::DXT3, 16, 16, 24, 8},
        {Format::DXT5, 16, 16, 24, 6},
        {Format::DXT5, 6, 10, 24, 6},
    };
    for (const Case& c : cases)
    {
        const gfx::Image source = Gradient(c.width, c.height);
        const gfx::Image back = gfxtest::ToArgb(Convert(source.View(), c.format).View());
        for (uint32_t y = 0; y < c.height; ++y)
            for (uint32_t x = 0; x < c.width; ++x)
            {
                const uint32_t in = ArgbAt(source.View(), x, y), out = ArgbAt(back.View(), x, y);
                // ASSERT stops the test at the first pixel out of range instead of reporting every
                // pixel of the image.
                ASSERT_LE(std::abs(int(in >> 24) - int(out >> 24)), c.alphaTolerance);
                for (int shift : {16, 8, 0})
                    ASSERT_LE(std::abs(int((in >> shift) & 0xFF) - int((out >> shift) & 0xFF)),
                              c.colourTolerance)
                        << uint32_t(c.format) << " at " << x << "," << y;
            }
    }
    // DXT3 stores alpha in four bits: multiples of 17 come back unchanged.
    const gfx::Image steps = gfxtest::MakeArgbImage(
        4, 4, [](uint32_t x, uint32_t y) { return (y * 4 + x) * 17u << 24 | 0x808080u; });
    // The values i*17 for i from 0 to 15 cover 0 to 255. For example, 136 is 8*17, is stored as
    // the 4-bit 8, and expands back to 136.
    const gfx::Image back = gfxtest::ToArgb(Convert(steps.View(), Format::DXT3).View());
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(ArgbAt(back.View(), i % 4, i / 4) >> 24, i * 17);
}

TEST(BlockCompression, TwoColourBlocksOfEndpointColoursAreExact)
{
    // Black and white are exact 5:6:5 end points.
    const gfx::Image source = gfxtest::MakeArgbImage(
        8, 8, [](uint32_t x, uint32_t y) { return (x * 3 + y) % 5 < 2 ? 0xFFFFFFFFu : 0xFF000000u; });
    // (x*3+y)%5<2 scatters white and black so that every 4x4 block mixes both.
    for (Format format : {Format::DXT1, Format::DXT3, Format::DXT5})
        EXPECT_EQ(gfxtest::ToArgb(Convert(source.View(), format).View()).bytes, source.bytes)
            << uint32_t(format);
}

TEST(BlockCompression, WritingPartOfABlockKeepsItsOtherPixels)
{
    gfx::Image surface = Convert(
        gfxtest::MakeArgbImage(4, 4, [](uint32_t, uint32_t) { return 0xFF000000u; }).View(), Format::DXT5);
    const gfx::Image white = gfxtest::MakeArgbImage(2, 2, [](uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    // The rect is left, top, right, bottom, covering pixels 2..3 by 2..3 of the only block. The
    // loader must therefore decode the block, replace those four pixels and encode it again.
    const gfx::Rect corner{2, 2, 4, 4};
    ASSERT_TRUE(gfx::LoadSurfaceFromMemory(surface.MutableView(), &corner, white.View(), nullptr,
                                           ImageFilter::Box, 0));
    const gfx::Image back = gfxtest::ToArgb(surface.View());
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(ArgbAt(back.View(), x, y), x >= 2 && y >= 2 ? 0xFFFFFFFFu : 0xFF000000u);
}

// Single-channel blocks: two end points and 3-bit indices, as in DXT5 alpha.
TEST(BlockCompression, DecodesAtiBlocksIntoRedAndGreen)
{
    // End points 200 and 100; pixel 0 takes index 1 (100), all others index 0 (200).
    const uint8_t redBlock[8] = {200, 100, 0x01, 0, 0, 0, 0, 0};
    const uint8_t greenBlock[8] = {10, 250, 0, 0, 0, 0, 0, 0x20}; // pixel 15 takes index 1 (250)
    gfx::Image ati1 = gfx::MakeImage(4, 4, Format::ATI1);
    // A 4 by 4 ATI1 image is exactly one 8-byte block.
    std::copy(redBlock, redBlock + 8, ati1.bytes.begin());
    const gfx::Image one = gfxtest::ToArgb(ati1.View());
    // ATI1 decodes into red only, with full alpha and zero green and blue. 100 is 0x64 and 200 is
    // 0xC8.
    EXPECT_EQ(ArgbAt(one.View(), 0, 0), 0xFF640000u);
    EXPECT_EQ(ArgbAt(one.View(), 3, 3), 0xFFC80000u);

    gfx::Image ati2 = gfx::MakeImage(4, 4, Format::ATI2);
    std::copy(redBlock, redBlock + 8, ati2.bytes.begin());
    // ATI2 stores the red block first and then the green block, 16 bytes per 4x4 block.
    std::copy(greenBlock, greenBlock + 8, ati2.bytes.begin() + 8);
    const gfx::Image two = gfxtest::ToArgb(ati2.View());
    // Pixel (0,0) takes red 100 and green 10, which are 0x64 and 0x0A.
    EXPECT_EQ(ArgbAt(two.View(), 0, 0), 0xFF640A00u);
    EXPECT_EQ(ArgbAt(two.View(), 1, 0), 0xFFC80A00u);
    EXPECT_EQ(ArgbAt(two.View(), 3, 3), 0xFFC8FA00u);
}
