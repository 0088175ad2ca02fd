/*
 * Tests how krFont measures text: colour codes and carets, margins and width limits, block sizes
 * with ellipsis breaks and space wrapping, and glyphs requested on demand. FixedAdvanceFont fixes
 * every advance and counts RasterizeCharacters calls, which fill each requested character except
 * '#'.
 */
#include "engine/fonts/krFont.h"

#include <gtest/gtest.h>

namespace
{

// Letters 10, '^' 7, space 5, U+2026 0; a rasterised font that counts requests
// and never finds '#'.
class FixedAdvanceFont : public krFont
{
public:
    // Size 12 and line spacing 20 set the block heights: the last line is 12 tall and each line
    // before it adds 20, so two lines give 32.
    explicit FixedAdvanceFont(float letter = 10.0f, float space = 5.0f) : krFont(12)
    {
        SetLineSpacing(20);
        for (char16_t c = u'a'; c <= u'z'; ++c)
            SetGlyph(c, {nullptr, {}, letter});
        SetGlyph(u'^', {nullptr, {}, 7.0f});
        SetGlyph(u' ', {nullptr, {}, space});
        SetGlyph(0x2026, {nullptr, {}, 0.0f});
    }
    bool IsRasterized() const override { return true; }
    void RasterizeCharacters(const krCharList& characters) override
    {
        ++requests;
        for (char16_t c : characters)
            if (c != u'#') SetGlyph(c, {nullptr, {}, 1.0f});
    }
    int requests = 0;
};

float Measure(krFont& font, const char16_t* text, float limit = 1e9f)
{
    return font.MeasureWidth(krString(text), limit);
}

TEST(krFontMeasure, ColourCodesAndCarets)
{
    FixedAdvanceFont font;
    EXPECT_EQ(Measure(font, u"^1ab"), Measure(font, u"ab"));
    // 10 + 7 + 10 = 27.
    EXPECT_EQ(Measure(font, u"a^^b"), 27.0f) << "two carets measure as one";
    EXPECT_EQ(Measure(font, u"ab^"), 27.0f) << "a last caret is measured";
    EXPECT_EQ(Measure(font, u""), 0.0f);
    // 'a' reaches 10, still under 15; 'b' reaches 20 and measuring stops there, so the result can
    // exceed the limit.
    EXPECT_EQ(Measure(font, u"abcdef", 15.0f), 20.0f) << "stops once over the limit";
    EXPECT_EQ(font.MeasureRange(krString(u"abcdef"), 4, 10, 1e9f), 20.0f) << "the range ends with the text";

    font.SetMargin(2.0f, 2.0f);
    // -2 + 3 * 10 = 28.
    EXPECT_EQ(Measure(font, u"abc"), 28.0f) << "measuring starts at minus the margin";
    EXPECT_EQ(Measure(font, u""), -2.0f);
}

TEST(krFontMeasure, BlocksBreakAtEllipsisAndWrapAtSpaces)
{
    FixedAdvanceFont font;
    const struct
    {
        const char16_t* text;
        int32_t maxWidth, maxHeight;
        int32_t width, height;
    } cases[] = {
        {u"", 100, 100, 0, 0},
        {u"abc", 100, 100, 30, 12},
        {u"ab\u2026abcd", 100, 100, 40, 32},
        {u"ab\u2026", 100, 100, 20, 20},          // no empty line after a last break
        {u"ab\u2026abcd", 100, 25, 40, 25},       // the height is clamped, never the width
        {u"ab cd ef", 50, 100, 45, 32},           // "ab cd" fits, "ef" goes on
        {u"abcdefgh", 30, 1000, 30, 20 * 5 + 12}, // one line per character until the rest fits
    };
    // "ab cd ef" gives 10 + 10 + 5 + 10 + 10 = 45 within 50, and "ef" adds a line: 20 + 12 = 32.
    // "abcdefgh" at 30 breaks after each of a to e, then "fgh" is 30 and fits. "ab" before a last
    // break is 20 tall, the full spacing of a broken line.
    for (const auto& c : cases)
    {
        int32_t width = -1, height = -1;
        font.MeasureBlock(krString(c.text), c.maxWidth, c.maxHeight, width, height);
        EXPECT_EQ(width, c.width) << testing::PrintToString(std::u16string(c.text));
        EXPECT_EQ(height, c.height) << testing::PrintToString(std::u16string(c.text));
    }
}

TEST(krFontMeasure, WrappingStopsAtTheLineBreakAndAlwaysMovesOn)
{
    // "abcd ef" is too wide; the wrap must not search past the break for a space.
    FixedAdvanceFont font;
    int32_t width = 0, height = 0;
    font.MeasureBlock(krString(u"abcdef\u2026gh ij"), 35, 1000, width, height);
    EXPECT_EQ(width, 30);

    // Negative advances: the width up to the end can fit although the line did not.
    FixedAdvanceFont shrinking(10.0f, -100.0f);
    shrinking.MeasureBlock(krString(u"abcdefgh  "), 30, 1000, width, height);
    // Only a return with some height is checked. With spaces of -100 the width can drop back under
    // the limit, and wrapping still has to advance through the text.
    EXPECT_GT(height, 0);
}

TEST(krFontMeasure, MissingCharactersAreRequestedOnce)
{
    FixedAdvanceFont font;
    EXPECT_EQ(font.GetAdvance(u'#'), 0.0f);
    EXPECT_EQ(font.GetAdvance(u'#'), 0.0f);
    // '#' was requested by the first GetAdvance; the second call and the three in "###" do not
    // request it again.
    Measure(font, u"###");
    EXPECT_EQ(font.requests, 1);
    EXPECT_EQ(font.GetAdvance(u'%'), 1.0f);
    EXPECT_EQ(font.requests, 2);
    krGlyph glyph;
    // A failed lookup leaves glyph with advance 0 and a null page.
    EXPECT_FALSE(font.GetGlyph(u'#', glyph));
    EXPECT_EQ(glyph.advance, 0.0f);
    EXPECT_EQ(glyph.page, nullptr);

    krFont plain(10);
    EXPECT_FALSE(plain.GetGlyph(u'a', glyph)) << "a plain font never gains glyphs";
}

TEST(krFontMeasure, GlyphsLookedUpOnceFollowLaterChanges)
{
    FixedAdvanceFont font;
    for (const char16_t code : {u'a', char16_t(0x2026)})
    {
        EXPECT_EQ(font.GetAdvance(code), code == u'a' ? 10.0f : 0.0f);
        // SetGlyph replaces an entry that a lookup has already found, while AddGlyph keeps an
        // existing one, for 'a' and U+2026 alike.
        font.SetGlyph(code, {nullptr, {}, 3.0f});
        EXPECT_EQ(font.GetAdvance(code), 3.0f) << int(code) << ": a replaced glyph is what is found";
        font.AddGlyph(code, {nullptr, {}, 4.0f});
        EXPECT_EQ(font.GetAdvance(code), 3.0f) << int(code) << ": the first glyph stays";
    }
    krFont plain(10);
    EXPECT_EQ(plain.GetAdvance(u'b'), 0.0f);
    plain.AddGlyph(u'b', {nullptr, {}, 6.0f});
    // The earlier miss on plain was not remembered as an absence.
    EXPECT_EQ(plain.GetAdvance(u'b'), 6.0f) << "missing when asked, found once added";
}

} // namespace
