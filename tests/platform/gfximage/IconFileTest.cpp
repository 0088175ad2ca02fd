/*
 * Tests icon decoding. gfxtest::WriteIcon builds files from pictures in chosen codings, and
 * gfx::DecodeIconFromMemory picks one picture for a requested edge and returns it as A8R8G8B8 at
 * that size. The checks cover each coding against its source and the rule for choosing among
 * several pictures. Broken directories and bitmaps must fail with a message and leave the output
 * untouched. An entry pointing outside the file must be passed over for a usable one. Patched
 * overwrites little-endian fields in a copy of a file to build the broken cases.
 */
#include "platform/gfximage/IconFile.h"
#include "tools/testimages/IconWriter.h"
#include "tools/testimages/PngWriter.h"
#include "tools/testimages/TestPictures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using gfxtest::IconCoding;
using gfxtest::IconPicture;

// Few colours (a bitmap of 8 bits holds them), the left column transparent.
gfx::Image TintedIconImage(uint32_t edge, uint32_t tint)
{
    // Green steps by x/4*20 and blue by y/4*20. A 48-pixel edge gives 12 steps of each, 144
    // colours per tint, which fits an 8-bit palette of 256.
    return gfxtest::MakeArgbImage(edge, edge,
                                  [&](uint32_t x, uint32_t y)
                                  {
                                      const uint32_t alpha = x == 0 ? 0 : 0xFF;
                                      return alpha << 24 | tint | (x / 4 * 20) << 8 | y / 4 * 20;
                                  });
}

// alphaOnlyWhenOpaque holds for the bitmap codings, whose masked pixels need only come back
// transparent. For PNG, every pixel must match, the transparent ones included.
void ExpectSamePixels(const gfx::Image& decoded, const gfx::Image& expected, bool alphaOnlyWhenOpaque)
{
    ASSERT_EQ(decoded.format, gfx::Format::A8R8G8B8);
    ASSERT_EQ(decoded.width, expected.width);
    ASSERT_EQ(decoded.height, expected.height);
    for (uint32_t y = 0; y < expected.height; ++y)
        for (uint32_t x = 0; x < expected.width; ++x)
        {
            const uint32_t want = gfxtest::ArgbAt(expected.View(), x, y);
            const uint32_t got = gfxtest::ArgbAt(decoded.View(), x, y);
            // A masked-out pixel keeps whatever colour it had.
            if (alphaOnlyWhenOpaque && want >> 24 == 0)
                EXPECT_EQ(got >> 24, 0u) << x << "," << y;
            else
                EXPECT_EQ(got, want) << x << "," << y;
        }
}

TEST(IconFile, EachCodingDecodesToItsPictureWithTheMaskAsAlpha)
{
    for (IconCoding coding :
         {IconCoding::Png, IconCoding::Bitmap32, IconCoding::Bitmap24, IconCoding::Bitmap8})
    {
        const gfx::Image picture = TintedIconImage(16, 0x800000);
        const std::vector<uint8_t> file = gfxtest::WriteIcon({{picture, coding}});
        gfx::Image decoded;
        ASSERT_TRUE(gfx::DecodeIconFromMemory(file, 16, decoded)) << int(coding);
        ExpectSamePixels(decoded, picture, coding != IconCoding::Png);
    }
}

TEST(IconFile, TheExactSizeWinsThenTheNearestLargerThenTheLargest)
{
    // The two 32-pixel pictures have different tints, which shows that the earlier one wins a tie.
    const std::vector<IconPicture> pictures = {{TintedIconImage(16, 0x100000), IconCoding::Bitmap8},
                                               {TintedIconImage(32, 0x200000), IconCoding::Png},
                                               {TintedIconImage(48, 0x300000), IconCoding::Bitmap32},
                                               {TintedIconImage(32, 0x400000), IconCoding::Bitmap8}};
    const std::vector<uint8_t> file = gfxtest::WriteIcon(pictures);
    const struct
    {
        uint32_t edge;
        uint32_t tint;
    } cases[] = {{16, 0x100000}, {32, 0x200000}, {24, 0x200000}, {40, 0x300000}, {64, 0x300000}};
    for (const auto& c : cases)
    {
        gfx::Image decoded;
        ASSERT_TRUE(gfx::DecodeIconFromMemory(file, c.edge, decoded)) << c.edge;
        EXPECT_EQ(decoded.width, c.edge);
        EXPECT_EQ(decoded.height, c.edge);
        // The bottom right pixel is opaque in every picture; its red is the tint's.
        const uint32_t corner = gfxtest::ArgbAt(decoded.View(), c.edge - 1, c.edge - 1);
        EXPECT_EQ(corner >> 24, 0xFFu) << c.edge;
        EXPECT_EQ(corner & 0xFF0000, c.tint) << c.edge;
    }
}

// The bytes go least significant first, and at() throws if the field runs past the end of the
// file.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, uint32_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        bytes.at(at + i) = uint8_t(value >> (8 * i));
    return bytes;
}

TEST(IconFile, HostileFilesGiveAReasonAndNoPicture)
{
    const std::vector<uint8_t> bitmap = gfxtest::WriteIcon({{TintedIconImage(16, 0), IconCoding::Bitmap8}});
    const std::vector<uint8_t> png = gfxtest::WriteIcon({{TintedIconImage(16, 0), IconCoding::Png}});
    // The bitmap's header starts at 22, after the directory of one entry.
    constexpr size_t kBitmap = 22;
    // The entry's size field at offset 14 now says 140, and the file ends 140 bytes after the
    // bitmap starts. Entry and file therefore agree, while the bitmap's pixels are cut short.
    std::vector<uint8_t> truncated = Patched(bitmap, 14, 140, 4);
    truncated.resize(kBitmap + 140);
    const gfx::Image large = gfxtest::MakeArgbImage(300, 300, [](uint32_t, uint32_t) { return 0xFF000000u; });
    std::vector<uint8_t> largePng = png;
    // The PNG icon's directory is kept and a 300 by 300 PNG takes the place of its picture. The
    // entry's size field is corrected to the PNG's length, so only the picture's dimensions are
    // wrong.
    largePng.resize(kBitmap);
    const std::vector<uint8_t> largeBytes = gfxtest::WritePng(large.View());
    largePng.insert(largePng.end(), largeBytes.begin(), largeBytes.end());
    largePng = Patched(largePng, 14, uint32_t(largeBytes.size()), 4);

    // Going by the case names, the directory fields are the type at 2, the count at 4, the width
    // byte at 6, the picture size at 14 and the picture offset at 18. The bitmap fields, counted
    // from kBitmap, are the header size at +0, width at +4, height at +8, bits per pixel at +14
    // and palette count at +32.
    const struct
    {
        const char* what;
        std::vector<uint8_t> file;
    } cases[] = {
        {"empty", {}},
        {"a cursor file", Patched(bitmap, 2, 2, 2)},
        {"no pictures", Patched(bitmap, 4, 0, 2)},
        {"a directory longer than the file", Patched(bitmap, 4, 4000, 2)},
        {"a picture beyond the end", Patched(bitmap, 18, uint32_t(bitmap.size()), 4)},
        {"a picture of zero bytes", Patched(bitmap, 14, 0, 4)},
        {"a picture that is not square", Patched(bitmap, 6, 15, 1)},
        {"a bitmap header too small", Patched(bitmap, kBitmap, 12, 4)},
        {"a bitmap header beyond the picture", Patched(bitmap, kBitmap, 0x7FFFFFFF, 4)},
        {"a bitmap of width 0", Patched(bitmap, kBitmap + 4, 0, 4)},
        {"a bitmap of odd height", Patched(bitmap, kBitmap + 8, 31, 4)},
        {"a bitmap taller than any icon", Patched(bitmap, kBitmap + 8, 1024, 4)},
        {"a bitmap of negative height", Patched(bitmap, kBitmap + 8, uint32_t(-32), 4)},
        {"a palette larger than the bits allow", Patched(bitmap, kBitmap + 32, 257, 4)},
        {"a bitmap of 7 bits a pixel", Patched(bitmap, kBitmap + 14, 7, 2)},
        {"a bitmap cut in its pixels", truncated},
        {"a PNG larger than any icon", largePng},
    };
    for (const auto& c : cases)
    {
        gfx::Image decoded;
        // A width of 7 marks the output, which a failed decode must leave as it was.
        decoded.width = 7;
        const gfx::ImageResult result = gfx::DecodeIconFromMemory(c.file, 16, decoded);
        EXPECT_FALSE(result) << c.what;
        EXPECT_FALSE(result.message.empty()) << c.what;
        EXPECT_EQ(decoded.width, 7u) << c.what;
    }
}

TEST(IconFile, APictureOutsideTheFileIsPassedOverForOneInside)
{
    std::vector<uint8_t> file = gfxtest::WriteIcon(
        {{TintedIconImage(32, 0x100000), IconCoding::Png}, {TintedIconImage(16, 0x200000), IconCoding::Png}});
    // The first entry's offset now points past the end.
    file = Patched(file, 6 + 12, uint32_t(file.size()), 4);
    gfx::Image decoded;
    // The 32-pixel entry cannot be read, so the 16-pixel picture is taken and scaled up to 32. Its
    // corner shows that picture's tint.
    ASSERT_TRUE(gfx::DecodeIconFromMemory(file, 32, decoded));
    EXPECT_EQ(decoded.width, 32u);
    EXPECT_EQ(gfxtest::ArgbAt(decoded.View(), 31, 31) & 0xFF0000, 0x200000u);
}

} // namespace
