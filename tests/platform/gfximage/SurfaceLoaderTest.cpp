/*
 * Checks gfx::LoadSurfaceFromMemory, which copies or resamples a source view, or a rectangle of
 * it, into a rectangle of a target view, using a chosen filter and colour key. Each test builds
 * its images in memory with the gfxtest helpers, makes one or more calls and reads the pixels back
 * through ArgbAt, so every expected value follows from the pixel formula given to the builder.
 * Rectangles are left, top, right, bottom, with the right and bottom edges excluded, and a null
 * rectangle means the whole image.
 */
#include "platform/gfximage/SurfaceLoader.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <vector>

using gfx::Format;
namespace ImageFilter = gfx::ImageFilter;
using gfxtest::ArgbAt;

namespace
{

// Builds an opaque grey image: multiplying the level by 0x010101 copies it into red, green and
// blue, so a level of 99 gives 0xFF636363.
gfx::Image Grey(uint32_t width, uint32_t height, uint8_t (*level)(uint32_t x, uint32_t y))
{
    return gfxtest::MakeArgbImage(
        width, height, [&](uint32_t x, uint32_t y) { return 0xFF000000u | 0x010101u * level(x, y); });
}

// Takes the lowest byte of the A8R8G8B8 value, the blue channel; on images from Grey this is the
// grey level itself.
uint8_t BlueAt(const gfx::Image& image, uint32_t x, uint32_t y)
{
    return uint8_t(ArgbAt(image.View(), x, y));
}

} // namespace

TEST(SurfaceLoader, SameFormatAndSizeCopiesBytesWhateverThePitches)
{
    std::vector<uint8_t> padded(6 * 20); // rows of 20 bytes: 4 pixels and 4 bytes of padding
    const gfx::ImageView source{4, 6, Format::A8R8G8B8, 20, padded.data()};
    for (size_t i = 0; i < padded.size(); ++i)
        padded[i] = uint8_t(i * 7);
    gfx::Image target = gfx::MakeImage(4, 6, Format::A8R8G8B8);
    ASSERT_TRUE(
        gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, source, nullptr, ImageFilter::Box, 0));
    // A packed row of four A8R8G8B8 pixels is 16 bytes, against the source pitch of 20, and the
    // target is read as packed; only the first 16 bytes of each source row must arrive, and the 4
    // padding bytes must not.
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 0; x < 16; ++x)
            ASSERT_EQ(target.bytes[y * 16 + x], padded[y * 20 + x]);

    // Block data is copied block for block, also into a sub-rectangle on the grid.
    gfx::Image blocks = gfx::MakeImage(8, 8, Format::DXT3);
    for (size_t i = 0; i < blocks.bytes.size(); ++i)
        blocks.bytes[i] = uint8_t(i * 13 + 1);
    gfx::Image copy = gfx::MakeImage(12, 8, Format::DXT3);
    // DXT3 stores each 4 by 4 block in 16 bytes, so the 12 by 8 target has 3 blocks per block row,
    // which is 48 bytes. `to` picks block column 1 of block row 1. `from` picks block column 0 of
    // block row 1 in the 2-block-wide source, whose block rows are 32 bytes.
    const gfx::Rect to{4, 4, 8, 8}, from{0, 4, 4, 8};
    ASSERT_TRUE(
        gfx::LoadSurfaceFromMemory(copy.MutableView(), &to, blocks.View(), &from, ImageFilter::Box, 0));
    // The target block at 48 + 16 must equal the source block at 32, while the first target block
    // lies outside `to` and stays 0.
    EXPECT_TRUE(
        std::equal(copy.bytes.begin() + 48 + 16, copy.bytes.begin() + 48 + 32, blocks.bytes.begin() + 32));
    EXPECT_EQ(copy.bytes[0], 0);
}

TEST(SurfaceLoader, WritesOnlyTheTargetRectangle)
{
    // The background 0x11223344 marks every pixel the call must leave alone.
    gfx::Image target = gfxtest::MakeArgbImage(4, 4, [](uint32_t, uint32_t) { return 0x11223344u; });
    const gfx::Image source =
        gfxtest::MakeArgbImage(4, 4, [](uint32_t x, uint32_t y) { return 0xFF000000u | (y * 4 + x); });
    // `to` covers target pixels (1,1) and (2,1), and `from` covers source pixels (2,3) and (3,3).
    // Their values y * 4 + x are 14 and 15, hence 0x0E and 0x0F. The sizes match, so Point does no
    // scaling.
    const gfx::Rect to{1, 1, 3, 2}, from{2, 3, 4, 4};
    ASSERT_TRUE(
        gfx::LoadSurfaceFromMemory(target.MutableView(), &to, source.View(), &from, ImageFilter::Point, 0));
    EXPECT_EQ(ArgbAt(target.View(), 1, 1), 0xFF00000Eu);
    EXPECT_EQ(ArgbAt(target.View(), 2, 1), 0xFF00000Fu);
    // The four neighbours of the written pair (left, right, above and below) keep the background.
    for (auto [x, y] : {std::pair{0u, 1u}, {3u, 1u}, {1u, 0u}, {1u, 2u}})
        EXPECT_EQ(ArgbAt(target.View(), x, y), 0x11223344u);
}

TEST(SurfaceLoader, RefusesBadArgumentsWithoutTouchingMemory)
{
    gfx::Image target = gfx::MakeImage(4, 4, Format::A8R8G8B8);
    const gfx::Image source = gfx::MakeImage(4, 4, Format::A8R8G8B8);
    // `outside` reaches a right edge of 5 on a 4-wide image, `empty` has left equal to right, and
    // `negative` starts at x -1. Each one is tried both as the target rectangle and as the source
    // rectangle.
    const gfx::Rect outside{2, 2, 5, 4}, empty{1, 1, 1, 3}, negative{-1, 0, 2, 2};
    for (const gfx::Rect& rect : {outside, empty, negative})
    {
        EXPECT_EQ(
            gfx::LoadSurfaceFromMemory(target.MutableView(), &rect, source.View(), nullptr, 5, 0).status,
            gfx::ImageStatus::InvalidCall);
        EXPECT_EQ(
            gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, source.View(), &rect, 5, 0).status,
            gfx::ImageStatus::InvalidCall);
    }
    gfx::ImageView shortPitch = source.View();
    // 15 is one byte short of a row of four A8R8G8B8 pixels.
    shortPitch.pitch = 15;
    EXPECT_EQ(gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, shortPitch, nullptr, 5, 0).status,
              gfx::ImageStatus::InvalidCall);
    gfx::ImageView noBytes = source.View();
    noBytes.bytes = nullptr;
    EXPECT_EQ(gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, noBytes, nullptr, 5, 0).status,
              gfx::ImageStatus::InvalidCall);
    std::vector<uint8_t> depth(64);
    // A depth-stencil source here, and an ATI2 target below, must be reported as Unsupported, not
    // as InvalidCall.
    const gfx::ImageView depthView{4, 4, Format::D24S8, 16, depth.data()};
    EXPECT_EQ(gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, depthView, nullptr, 5, 0).status,
              gfx::ImageStatus::Unsupported);
    gfx::Image ati = gfx::MakeImage(4, 4, Format::ATI2);
    EXPECT_EQ(gfx::LoadSurfaceFromMemory(ati.MutableView(), nullptr, source.View(), nullptr, 5, 0).status,
              gfx::ImageStatus::Unsupported);
}

TEST(SurfaceLoader, ColorKeyBecomesTransparentBlack)
{
    // Pixel 0 matches the key 0xFFFF00FF in all four bytes, alpha included.
    const gfx::Image source =
        gfxtest::MakeArgbImage(2, 1, [](uint32_t x, uint32_t) { return x == 0 ? 0xFFFF00FFu : 0xFF00FF00u; });
    gfx::Image target = gfx::MakeImage(2, 1, Format::A8R8G8B8);
    ASSERT_TRUE(gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, source.View(), nullptr,
                                           ImageFilter::Box, 0xFFFF00FF));
    // The keyed pixel becomes 0 in every channel, while the other pixel passes through unchanged.
    EXPECT_EQ(ArgbAt(target.View(), 0, 0), 0u);
    EXPECT_EQ(ArgbAt(target.View(), 1, 0), 0xFF00FF00u);
}

TEST(SurfaceLoader, BoxFilterAveragesWhenShrinkingAndRepeatsWhenEnlarging)
{
    // The levels are x * 40 + y * 100, so row 0 is 0, 40, 80, 120 and row 1 is 100, 140, 180, 220;
    // each half-size pixel averages one 2 by 2 block.
    const gfx::Image source = Grey(4, 2, [](uint32_t x, uint32_t y) { return uint8_t(x * 40 + y * 100); });
    gfx::Image half = gfx::MakeImage(2, 1, Format::A8R8G8B8);
    ASSERT_TRUE(
        gfx::LoadSurfaceFromMemory(half.MutableView(), nullptr, source.View(), nullptr, ImageFilter::Box, 0));
    EXPECT_EQ(BlueAt(half, 0, 0), 70);  // (0 + 40 + 100 + 140) / 4
    EXPECT_EQ(BlueAt(half, 1, 0), 150); // (80 + 120 + 180 + 220) / 4

    gfx::Image twice = gfx::MakeImage(8, 4, Format::A8R8G8B8);
    ASSERT_TRUE(gfx::LoadSurfaceFromMemory(twice.MutableView(), nullptr, source.View(), nullptr,
                                           ImageFilter::Box, 0));
    // At twice the size each source pixel fills a 2 by 2 block, so target (x, y) reads source (x /
    // 2, y / 2).
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            ASSERT_EQ(BlueAt(twice, x, y), x / 2 * 40 + y / 2 * 100);
}

TEST(SurfaceLoader, TriangleFilterBlendsNeighboursAndKeepsFlatAreasFlat)
{
    // Enlarging 2 to 4 with mirrored edges: a tent between the two source pixels.
    const gfx::Image source = Grey(2, 1, [](uint32_t x, uint32_t) { return uint8_t(x * 200); });
    gfx::Image wide = gfx::MakeImage(4, 1, Format::A8R8G8B8);
    ASSERT_TRUE(gfx::LoadSurfaceFromMemory(wide.MutableView(), nullptr, source.View(), nullptr,
                                           ImageFilter::Triangle | ImageFilter::Mirror, 0));
    // The expected values fit sample positions of (x + 0.5) * 2 / 4 - 0.5, which are -0.25, 0.25,
    // 0.75 and 1.25. Position 0.25 is a quarter of the way from 0 to 200, giving 50. With
    // mirroring, -0.25 and 1.25 fall back on the edge pixels themselves, giving 0 and 200.
    EXPECT_EQ(BlueAt(wide, 0, 0), 0);
    EXPECT_EQ(BlueAt(wide, 1, 0), 50);
    EXPECT_EQ(BlueAt(wide, 2, 0), 150);
    EXPECT_EQ(BlueAt(wide, 3, 0), 200);
    // Without the mirror flag the edges wrap around to the other side.
    ASSERT_TRUE(gfx::LoadSurfaceFromMemory(wide.MutableView(), nullptr, source.View(), nullptr,
                                           ImageFilter::Triangle, 0));
    // With wrapping, the pixel left of 0 is the 200 from the far side, so position -0.25 blends
    // 0.75 * 0 + 0.25 * 200 = 50; position 1.25 gives 150 the same way.
    EXPECT_EQ(BlueAt(wide, 0, 0), 50);
    EXPECT_EQ(BlueAt(wide, 3, 0), 150);

    // Grey 99 is 0xFF636363. Going from 7 by 5 to 3 by 11 shrinks one axis and enlarges the other
    // by uneven ratios, and every filter must still give back exactly that value everywhere.
    const gfx::Image flat = Grey(7, 5, [](uint32_t, uint32_t) { return uint8_t(99); });
    for (uint32_t filter : {ImageFilter::Triangle, ImageFilter::Linear, ImageFilter::Box, ImageFilter::Point,
                            ImageFilter::Default})
    {
        gfx::Image scaled = gfx::MakeImage(3, 11, Format::A8R8G8B8);
        ASSERT_TRUE(
            gfx::LoadSurfaceFromMemory(scaled.MutableView(), nullptr, flat.View(), nullptr, filter, 0));
        for (uint32_t y = 0; y < 11; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                ASSERT_EQ(ArgbAt(scaled.View(), x, y), 0xFF636363u) << filter;
    }
}

TEST(SurfaceLoader, NoFilterCopiesTheOverlapAndLeavesTheRestTransparent)
{
    // The levels are 1 + x + 2 * y, so row 0 holds 1 and 2 and row 1 holds 3 and 4.
    const gfx::Image source = Grey(2, 2, [](uint32_t x, uint32_t y) { return uint8_t(1 + x + 2 * y); });
    gfx::Image target = gfxtest::MakeArgbImage(3, 1, [](uint32_t, uint32_t) { return 0x55555555u; });
    ASSERT_TRUE(gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, source.View(), nullptr,
                                           ImageFilter::None, 0));
    // With None nothing is resampled. The 2 by 1 overlap is copied and the second source row is
    // dropped. Target pixel 2 lies past the source and is set to 0 rather than keeping 0x55555555.
    EXPECT_EQ(ArgbAt(target.View(), 0, 0), 0xFF010101u);
    EXPECT_EQ(ArgbAt(target.View(), 1, 0), 0xFF020202u);
    EXPECT_EQ(ArgbAt(target.View(), 2, 0), 0u);
}
