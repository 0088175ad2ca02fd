/*
 * Checks the format table helpers against worked numbers. It covers row pitch, row count and level
 * size per format, bits per pixel, the depth, stencil and storage flags, and mip chain arithmetic.
 * The level size must always equal pitch times rows.
 */
#include "platform/gfx/FormatInfo.h"

#include <gtest/gtest.h>

using namespace gfx;

namespace
{

// Expected pitch in bytes and row count for one level of width x height in one format.
struct PitchCase
{
    Format format;
    uint32_t width;
    uint32_t height;
    uint32_t pitch;
    uint32_t rows;
};

} // namespace

TEST(FormatInfo, PitchAndRowsPerFormat)
{
    // Pitches round up to whole 4-byte words: R5G6B5 at width 3 is 6 bytes, so 8. Block widths and
    // heights round up to whole 4 x 4 blocks: DXT5 at 6 x 6 is 2 blocks of 16 bytes, ATI2 at
    // height 9 is 3 block rows, and ATI1 at 1 x 1 is still one 8-byte block.
    const PitchCase cases[] = {
        {Format::A8R8G8B8, 64, 64, 256, 64},
        {Format::X8R8G8B8, 3, 2, 12, 2},
        {Format::R8G8B8, 5, 1, 16, 1}, // 15 bytes, rounded up to whole words
        {Format::R5G6B5, 3, 3, 8, 3},
        {Format::A8, 2, 2, 4, 2},
        {Format::L8, 8, 1, 8, 1},
        {Format::A16B16G16R16F, 3, 1, 24, 1},
        {Format::A32B32G32R32F, 2, 2, 32, 2},
        {Format::D24S8, 10, 10, 40, 10},
        {Format::D16, 3, 1, 8, 1},
        // Block formats: pitch is one row of 4x4 blocks, rows are block rows.
        {Format::DXT1, 64, 64, 16 * 8, 16},
        {Format::DXT3, 64, 64, 16 * 16, 16},
        {Format::DXT5, 6, 6, 2 * 16, 2},
        {Format::ATI1, 1, 1, 8, 1},
        {Format::ATI2, 2, 9, 16, 3},
    };
    for (const PitchCase& c : cases)
    {
        // SCOPED_TRACE tags any failure with the numeric format value, since the table loop
        // otherwise gives no hint which case broke.
        SCOPED_TRACE(uint32_t(c.format));
        EXPECT_EQ(RowPitch(c.format, c.width), c.pitch);
        EXPECT_EQ(RowCount(c.format, c.height), c.rows);
        EXPECT_EQ(LevelByteSize(c.format, c.width, c.height), uint64_t(c.pitch) * c.rows);
    }
}

TEST(FormatInfo, ClassesAndBits)
{
    // DXT1 at 4 bits per pixel is 8 bytes per 4 x 4 block, and DXT5 at 8 bits is 16 bytes.
    EXPECT_EQ(BitsPerPixel(Format::DXT1), 4u);
    EXPECT_EQ(BitsPerPixel(Format::DXT5), 8u);
    EXPECT_EQ(BitsPerPixel(Format::R8G8B8), 24u);
    EXPECT_EQ(BitsPerPixel(Format::A16B16G16R16F), 64u);
    EXPECT_TRUE(IsDepthFormat(Format::INTZ));
    EXPECT_TRUE(GetFormatInfo(Format::D24S8).hasStencil);
    EXPECT_FALSE(GetFormatInfo(Format::D32).hasStencil);
    // NullTarget, INST and Unknown have no storage, while the block format ATI2 does.
    EXPECT_FALSE(HasStorage(Format::NullTarget));
    EXPECT_FALSE(HasStorage(Format::INST));
    EXPECT_FALSE(HasStorage(Format::Unknown));
    EXPECT_TRUE(HasStorage(Format::ATI2));
}

TEST(FormatInfo, MipChain)
{
    // 512 halves down to 1 in 10 levels, and 256 x 32 follows the larger side, giving 9. With a
    // third extent, 4, 4, 64 gives 7, which is the count for 64.
    EXPECT_EQ(FullMipCount(512, 512), 10u);
    EXPECT_EQ(FullMipCount(256, 32), 9u);
    EXPECT_EQ(FullMipCount(1, 1), 1u);
    EXPECT_EQ(FullMipCount(4, 4, 64), 7u);
    // MipExtent shifts and clamps at 1: 256 >> 3 is 32, and 5 >> 5 is 0, which becomes 1, as does
    // a shift of 40.
    EXPECT_EQ(MipExtent(256, 3), 32u);
    EXPECT_EQ(MipExtent(5, 5), 1u);
    EXPECT_EQ(MipExtent(5, 40), 1u);
}
