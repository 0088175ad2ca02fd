/*
 * Tests the font page helpers: character sets, cache keys and paths, page file encoding under
 * truncated and altered input, pen placement when drawing a generated TrueType font, and the pixel
 * rules for page edges, blur, outline and DXT3 blocks. SmallPage gives one valid page that each
 * decoding test starts from or alters.
 */
#include "engine/fonts/krFontPageFile.h"
#include "engine/fonts/krFontRasterizer.h"
#include "engine/fonts/krGdiFont.h"
#include "platform/font/FontLibrary.h"
#include "tools/testfonts/TrueTypeWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

krFontPage SmallPage()
{
    krFontPage page;
    page.marginX = page.marginY = 1.0f;
    page.imageWidth = 8;
    page.imageHeight = 4;
    page.textureWidth = 8;
    page.textureHeight = 8;
    page.pitch = 32;
    // 64 texel bytes for an 8 x 8 texture of pitch 32. Setting the pitch to 16 below is refused,
    // so the decoder checks the pitch against the width.
    page.texels.assign(64, 0xAB);
    // 'b' reaches one pixel past each page edge and still decodes.
    page.glyphs = {{u'a', {0, 0, 3, 4}, 2.0f}, {u'b', {-1, -1, 8, 9}, 7.5f}};
    return page;
}

void SetInt(std::vector<uint8_t>& file, size_t offset, uint32_t value)
{
    std::memcpy(file.data() + offset, &value, 4);
}

TEST(krFontPage, CharacterSetsAndCacheKeys)
{
    const krCharList all = BuildCharacterSets(kAllCharacterSets);
    // The 256 characters come in a fixed order: lowercase from 0, uppercase from 26, digits from
    // 52 and space at 62.
    ASSERT_EQ(all.size(), 256u);
    EXPECT_EQ(all[0], u'a');
    EXPECT_EQ(all[26], u'A');
    EXPECT_EQ(all[52], u'0');
    EXPECT_EQ(all[62], u' ');
    EXPECT_EQ(all[95], 0x7F);
    EXPECT_EQ(all[255], 0x11F);
    // An argument of 8 gives 33 characters and 32 gives none.
    EXPECT_EQ(BuildCharacterSets(8).size(), 33u);
    EXPECT_TRUE(BuildCharacterSets(32).empty());

    const krString english(u"Misc\\English.KRL");
    // The key depends on both the language file and the characters, so changing either one changes
    // it.
    EXPECT_EQ(FontCacheKey(english, all), 1134024201);
    EXPECT_EQ(FontCacheKey(english, krCharList{0x2026}), -792799616);
    EXPECT_NE(FontCacheKey(krString(u"Misc\\Russian.KRL"), all), 1134024201);
    EXPECT_TRUE(
        FontCachePath(krString(u"Default"), 1134024201).EqualsW(u"Fonts\\Cache\\Default - 1134024201.KRF"));
    // Backslash, slash and colon in the name become underscores, the dots stay, and a negative key
    // keeps its minus sign.
    EXPECT_TRUE(FontCachePath(krString(u"..\\a/b:c"), -5).EqualsW(u"Fonts\\Cache\\.._a_b_c - -5.KRF"));
}

TEST(krFontPage, FilesRoundTrip)
{
    const krFontPage page = SmallPage();
    const std::vector<uint8_t> file = EncodeFontPage(page);
    // 47 header bytes, 64 texel bytes, a 4-byte glyph count and 22 bytes for each glyph.
    EXPECT_EQ(file.size(), 47u + 64u + 4u + 2u * 22u);
    krFontPage read;
    // 2048 is the largest edge accepted, so the case that sets a width of 4096 is refused against
    // it.
    ASSERT_EQ(DecodeFontPage(file, 2048, read), krFontPageRead::Ok);
    EXPECT_EQ(read.texels, page.texels);
    ASSERT_EQ(read.glyphs.size(), 2u);
    EXPECT_EQ(read.glyphs[1].code, u'b');
    EXPECT_EQ(read.glyphs[1].advance, 7.5f);
    EXPECT_EQ(read.glyphs[1].rect[3], 9.0f);
    EXPECT_EQ(read.marginX, 1.0f);
}

TEST(krFontPage, HostileFilesGiveNoPage)
{
    const std::vector<uint8_t> good = EncodeFontPage(SmallPage());
    krFontPage read;
    // Cut at every byte: nothing reads past the end, and no cut is accepted.
    for (size_t size = 0; size < good.size(); ++size)
    {
        const std::span<const uint8_t> cut(good.data(), size);
        // Every prefix, from empty to one byte short, must fail; the 9-byte one is classed as
        // NotAPage.
        EXPECT_NE(DecodeFontPage(cut, 2048, read), krFontPageRead::Ok) << size;
    }
    EXPECT_EQ(DecodeFontPage(std::span(good.data(), 9), 2048, read), krFontPageRead::NotAPage);

    const struct
    {
        size_t offset;
        uint32_t value;
        krFontPageRead expected;
    } cases[] = {
        {7, 7, krFontPageRead::NotAFont},
        {43, 0x80000000u, krFontPageRead::Damaged},                  // n of 2^31
        {47 + 64, 1000000000u, krFontPageRead::Damaged},             // 10^9 glyphs
        {39, 16, krFontPageRead::Damaged},                           // pitch of another width
        {31, 4096, krFontPageRead::Damaged},                         // wider than the device
        {35, 0, krFontPageRead::Damaged},                            // no texels
        {23, 0xFFFFFFFFu, krFontPageRead::Damaged},                  // image width -1
        {47 + 64 + 4 + 2 + 8, 0x43000000u, krFontPageRead::Damaged}, // a rectangle below the page
        {15, 0x7FC00000u, krFontPageRead::Damaged},                  // margin NaN
    };
    for (const auto& c : cases)
    {
        std::vector<uint8_t> file = good;
        // Each case patches one 4-byte field of a fresh copy of the good file, in the machine's
        // byte order.
        SetInt(file, c.offset, c.value);
        EXPECT_EQ(DecodeFontPage(file, 2048, read), c.expected) << c.offset;
    }
    std::vector<uint8_t> magic = good;
    // Byte 2 lies in the magic and gives NotAPage, while the word at offset 7 gives NotAFont, so
    // the two checks are separate.
    magic[2] = '3';
    EXPECT_EQ(DecodeFontPage(magic, 2048, read), krFontPageRead::NotAPage);
}

TEST(krFontPage, ThePenStepsByTheWidthTwoMarginsAndFour)
{
    font::FontLibrary library;
    const std::vector<uint8_t> file = fonttest::WriteTrueType({});
    ASSERT_TRUE(library.AddPrivateFont("Seed.ttf", file).ok);
    font::FontOpening opened = library.CreateFont({"Seed Sans", 16});
    ASSERT_NE(opened.font, nullptr) << opened.message;
    krFontStyle style;
    style.size = 16;
    style.outline = 2.0f;
    style.extraSpace = 1.0f;
    const krDrawnPage page = DrawFontPage(*opened.font, {u'A', u'B', u'C'}, style, 256);
    ASSERT_EQ(page.glyphs.size(), 3u);
    const float margin = 3.0f; // outline and extra space
    // With outline 2 and margin 3 the first rect[0] is -1. Each next one is the previous rect[0]
    // plus its advance plus 2 * 3 + 4 = 10.
    EXPECT_EQ(page.glyphs[0].rect[0], style.outline - margin) << "the pen starts at the outline";
    for (size_t i = 1; i < page.glyphs.size(); ++i)
        EXPECT_EQ(page.glyphs[i].rect[0],
                  page.glyphs[i - 1].rect[0] + page.glyphs[i - 1].advance + 2.0f * margin + 4.0f)
            << i;
}

TEST(krFontPage, PageRules)
{
    const struct
    {
        int32_t used, edge;
    } edges[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {100, 128}, {1024, 1024}, {1025, 2048}, {5000, 2048}};
    for (const auto& e : edges)
        EXPECT_EQ(PageImageEdge(e.used), e.edge) << e.used;

    // Blur: passes of min(r, 1); a pixel beside coverage gains alpha.
    std::vector<uint32_t> pixels(9, 0);
    pixels[4] = 0xFF000000u;
    std::vector<uint32_t> none = pixels;
    BlurPixels(none, 3, 3, 0.0f);
    EXPECT_EQ(none, pixels);
    BlurPixels(pixels, 3, 3, 0.3f);
    // The left neighbour: (0 + 0.3 * 255) / 2.2 -> 34.
    EXPECT_EQ(pixels[3] >> 24, 34u);

    // Outline: transparent pixels near coverage take colour 2.
    std::vector<uint32_t> glyph(25, 0);
    glyph[12] = 0xFF000000u;
    OutlinePixels(glyph, 5, 5, 2.0f, krFontColour{1, 1, 1, 1}, krFontColour{1, 0, 0, 1});
    EXPECT_EQ(glyph[12], 0xFFFFFFFFu) << "covered pixels take the mixed colour";
    EXPECT_EQ(glyph[11] & 0xFFFFFFu, 0xFF0000u) << "one pixel away: the edge colour";
    EXPECT_GE(glyph[11] >> 24, 254u) << "the distance trick leaves a hair below one";
    EXPECT_EQ(glyph[0] >> 24, 0u) << "beyond the outline: nothing";

    // DXT3 keeps 4-bit alpha: opaque stays opaque.
    const std::vector<uint8_t> blocks = CompressDxt3(std::vector<uint32_t>(16, 0xFFFFFFFFu), 4, 4);
    ASSERT_EQ(blocks.size(), 16u);
    // One 4 x 4 block is 16 bytes. Its first byte packs two 4-bit alphas, here both at 15.
    EXPECT_EQ(blocks[0], 0xFF);
}

} // namespace
