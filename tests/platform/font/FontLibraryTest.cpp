/*
 * Checks font::FontLibrary against DejaVu font files read from the system and against fonts built
 * in memory by the fonttest writers. Most tests use the PrivateFontTest fixture. Its SetUp
 * registers the DejaVuSans.ttf bytes as a private font, so CreateFont finds that face first; later
 * tests remove it to reach the installed faces instead. Glyphs are drawn into a Page, a coverage
 * buffer whose row pitch can be wider than its width, so writes into row padding can be caught.
 * The remaining tests cover damaged and truncated files, symbol and collection fonts, and fonts
 * that outlive their library.
 */
#include "platform/font/FontLibrary.h"
#include "tools/testfonts/TrueTypeWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <numeric>

namespace
{

// This is a fixed system path. SetUp's failure message names fonts-dejavu-core as the package that
// provides these files.
const char* const kDejaVuFolder = "/usr/share/fonts/truetype/dejavu/";

// If the file cannot be opened, the stream is in a failed state and the iterator range is empty.
// The result is then an empty vector, which is what SetUp checks for.
std::vector<uint8_t> ReadFontFile(const std::string& name)
{
    std::ifstream in(kDejaVuFolder + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The function-local static reads the file once, on first use, and every test then shares the same
// bytes for the rest of the process.
const std::vector<uint8_t>& DejaVuSans()
{
    static const std::vector<uint8_t> bytes = ReadFontFile("DejaVuSans.ttf");
    return bytes;
}

// The braces fill FontRequest in the order family, size, weight, italic. Weight 400 and non-italic
// are the defaults a plain request gets.
font::FontRequest Request(std::string family, int32_t size, int32_t weight = 400, bool italic = false)
{
    return {std::move(family), size, weight, italic};
}

// Page is a coverage buffer with no bounds checks. At and View trust that x < pitch and y <
// height.
struct Page
{
    // Declaration order matters here: pitch is set before bytes, so the bytes initialiser can use
    // it. A pitch of 0 means rows are packed, so pitch equals width. For example, Page(64, 48, 80)
    // holds 80 × 48 = 3840 zeroed bytes, and columns 64..79 of each row are padding.
    int32_t width, height, pitch;
    std::vector<uint8_t> bytes;

    Page(int32_t w, int32_t h, int32_t p = 0)
        : width(w), height(h), pitch(p ? p : w), bytes(size_t(pitch * h))
    {
    }
    // The view points into bytes without owning it. It is only valid while the Page is alive and
    // bytes is not resized.
    font::CoveragePage View() { return {bytes.data(), width, height, pitch}; }
    uint8_t At(int32_t x, int32_t y) const { return bytes[size_t(y * pitch + x)]; }
    // The sum is taken in int64 because a 64 × 64 page of 255s alone is over a million.
    int64_t Sum() const { return std::accumulate(bytes.begin(), bytes.end(), int64_t(0)); }
};

class PrivateFontTest : public ::testing::Test
{
protected:
    // A fatal assertion in SetUp stops the test body from running, so no test runs without the
    // private face.
    void SetUp() override
    {
        ASSERT_FALSE(DejaVuSans().empty()) << "fonts-dejavu-core is not installed";
        ASSERT_TRUE(library.AddPrivateFont("Fonts/DejaVuSans.ttf", DejaVuSans()));
    }

    // This uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns
    // a value. On failure the null font is still returned, and callers ASSERT on it.
    std::unique_ptr<font::Font> Open(const font::FontRequest& request)
    {
        font::FontOpening opening = library.CreateFont(request);
        EXPECT_TRUE(opening.font) << opening.message;
        return std::move(opening.font);
    }

    font::FontLibrary library;
};

TEST_F(PrivateFontTest, PrivateFaceMeasuresLikeItsFamily)
{
    EXPECT_EQ(library.GetPrivateFaceCount(), 1u);
    EXPECT_EQ(library.GetPrivateFamilies(), std::vector<std::string>{"DejaVu Sans"});
    // The lowercase "dejavu SANS" still opens the face, and GetFamily returns the registered
    // spelling, so family lookup ignores case.
    auto font = Open(Request("dejavu SANS", 32));
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->IsPrivateFace());
    EXPECT_EQ(font->GetFamily(), "DejaVu Sans");

    const font::FontMetrics& metrics = font->GetMetrics();
    EXPECT_GT(metrics.ascender, 24);
    EXPECT_LT(metrics.descender, -4);
    // Line height is ascender minus descender. The descender is negative, so at size 32 the height
    // lands between 32 and 42.
    EXPECT_EQ(metrics.height, metrics.ascender - metrics.descender);
    EXPECT_GE(metrics.height, 32);
    EXPECT_LE(metrics.height, 42);

    const font::TextExtent w = font->GetCharacterExtent(U'W');
    const font::TextExtent i = font->GetCharacterExtent(U'i');
    // Every character extent is one full line high. Only the width varies, so 'i' is narrower than
    // 'W'.
    EXPECT_EQ(w.height, metrics.height);
    EXPECT_GT(w.width, 20);
    EXPECT_LT(i.width, w.width);
    EXPECT_GT(font->GetCharacterExtent(U' ').width, 0);

    EXPECT_TRUE(font->HasCharacter(U'A'));
    EXPECT_TRUE(font->HasCharacter(0x0416)); // Cyrillic
    EXPECT_FALSE(font->HasCharacter(0x4E00));
    // A character the face lacks still has the missing-glyph cell.
    EXPECT_GT(font->GetCharacterExtent(0x4E00).width, 0);
}

TEST_F(PrivateFontTest, DrawingAddsCoverageInsideTheCell)
{
    auto font = Open(Request("DejaVu Sans", 24));
    ASSERT_TRUE(font);
    // A pitch of 80 against a width of 64 leaves 16 padding bytes per row. The scan below walks
    // the full pitch so any write there is caught.
    Page page(64, 48, 80);
    std::fill(page.bytes.begin(), page.bytes.end(), 0);
    const font::TextExtent cell = font->GetCharacterExtent(U'H');
    ASSERT_TRUE(font->DrawCharacter(page.View(), 10, 6, U'H'));

    // covered counts bytes touched by the glyph. full counts bytes at the maximum value of 255.
    int covered = 0, full = 0;
    for (int32_t y = 0; y < page.height; ++y)
        for (int32_t x = 0; x < page.pitch; ++x)
        {
            const uint8_t value = page.At(x, y);
            if (!value) continue;
            ++covered;
            full += value == 255;
            EXPECT_LT(x, page.width) << "wrote into the row padding";
            EXPECT_GE(x, 10);
            // All coverage must fall inside the cell the extent reports, measured from the origin
            // (10, 6).
            EXPECT_LT(x, 10 + cell.width);
            EXPECT_GE(y, 6);
            EXPECT_LT(y, 6 + cell.height);
        }
    EXPECT_GT(covered, 60);
    EXPECT_GT(full, 30); // the stems of an H are solid

    // A second draw over the first keeps the larger coverage: nothing changes.
    const std::vector<uint8_t> once = page.bytes;
    font->DrawCharacter(page.View(), 10, 6, U'H');
    EXPECT_EQ(page.bytes, once);
}

TEST_F(PrivateFontTest, DrawingIsClippedToThePage)
{
    auto font = Open(Request("DejaVu Sans", 40));
    ASSERT_TRUE(font);
    struct Case
    {
        int32_t x, y;
    };
    // The origins range from partly off the page to far off it and near both ends of int32. Each
    // draw must report success and leave padding columns 16..19 at zero.
    for (const Case& c : {Case{-20, -25}, Case{10, 20}, Case{-1000000, 5}, Case{5, 2000000000},
                          Case{-2000000000, -2000000000}, Case{2147483000, 2147483000}})
    {
        Page page(16, 16, 20);
        ASSERT_TRUE(font->DrawCharacter(page.View(), c.x, c.y, U'M'));
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 16; x < 20; ++x)
                EXPECT_EQ(page.At(x, y), 0) << c.x << "," << c.y;
    }
    // Drawn at (-8, -10), only the lower-right part of the glyph lands on the page, but some
    // coverage must still appear.
    Page corner(16, 16);
    font->DrawCharacter(corner.View(), -8, -10, U'M');
    EXPECT_GT(corner.Sum(), 0);
    // Pages that cannot hold anything are left alone.
    EXPECT_TRUE(font->DrawCharacter({nullptr, 16, 16, 16}, 0, 0, U'M'));
    EXPECT_TRUE(font->DrawCharacter({corner.bytes.data(), 16, 16, 8}, 0, 0, U'M'));
}

TEST_F(PrivateFontTest, SizesOutsideTheRangeAreRefused)
{
    // Accepted sizes are 1..2048 inclusive, as the second loop confirms. A refusal message must
    // contain the rejected number.
    for (int32_t size : {-5, 0, 2049, 100000})
    {
        font::FontOpening opening = library.CreateFont(Request("DejaVu Sans", size));
        EXPECT_FALSE(opening.font) << size;
        EXPECT_NE(opening.message.find(std::to_string(size)), std::string::npos) << opening.message;
    }
    for (int32_t size : {1, 2048})
        EXPECT_TRUE(library.CreateFont(Request("DejaVu Sans", size)).font) << size;
}

TEST_F(PrivateFontTest, MissingBoldAndItalicAreSynthesised)
{
    auto regular = Open(Request("DejaVu Sans", 32));
    auto bold = Open(Request("DejaVu Sans", 32, 700));
    auto italic = Open(Request("DejaVu Sans", 32, 400, true));
    ASSERT_TRUE(regular && bold && italic);
    // The regular face matches the request exactly, so nothing is synthesised. Weight 700 and
    // italic have no registered face, so they are made.
    EXPECT_FALSE(regular->GetSynthesis().bold || regular->GetSynthesis().italic);
    EXPECT_TRUE(bold->GetSynthesis().bold);
    EXPECT_FALSE(bold->GetSynthesis().italic);
    EXPECT_TRUE(italic->GetSynthesis().italic);

    EXPECT_GE(bold->GetCharacterExtent(U'm').width, regular->GetCharacterExtent(U'm').width);
    Page plain(64, 64), heavy(64, 64);
    regular->DrawCharacter(plain.View(), 8, 8, U'm');
    bold->DrawCharacter(heavy.View(), 8, 8, U'm');
    // The bold draw must have over 10% more coverage. For example, if plain sums 10000, heavy must
    // exceed 11000.
    EXPECT_GT(heavy.Sum(), plain.Sum() * 11 / 10);

    // The slant moves the top of an 'l' to the right of its foot.
    auto columnCentre = [](const Page& page, int32_t y0, int32_t y1)
    {
        // This computes the coverage-weighted mean column over rows y0..y1-1. An empty band gives
        // 0.0.
        int64_t weighted = 0, total = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = 0; x < page.width; ++x)
            {
                weighted += int64_t(x) * page.At(x, y);
                total += page.At(x, y);
            }
        return total ? double(weighted) / double(total) : 0.0;
    };
    Page upright(64, 64), slanted(64, 64);
    regular->DrawCharacter(upright.View(), 20, 8, U'l');
    italic->DrawCharacter(slanted.View(), 20, 8, U'l');
    // The top band is rows 10..15 and the foot band is the six rows just above 8 + ascender. The
    // upright 'l' must have both centres within half a pixel of each other, while the slanted
    // one's top must sit more than 3 pixels to the right.
    const int32_t top = 8 + 2, foot = 8 + regular->GetMetrics().ascender;
    EXPECT_NEAR(columnCentre(upright, top, top + 6), columnCentre(upright, foot - 6, foot), 0.5);
    EXPECT_GT(columnCentre(slanted, top, top + 6), columnCentre(slanted, foot - 6, foot) + 3.0);
}

TEST_F(PrivateFontTest, RegisteredStylesWinOverSynthesis)
{
    // A second file under a new path adds its face next to the regular one rather than replacing
    // it.
    ASSERT_TRUE(library.AddPrivateFont("Fonts/DejaVuSans-Bold.ttf", ReadFontFile("DejaVuSans-Bold.ttf")));
    // The bold face also answers to its full name.
    EXPECT_EQ(library.GetPrivateFamilies(), (std::vector<std::string>{"DejaVu Sans", "DejaVu Sans Bold"}));
    auto bold = Open(Request("DejaVu Sans", 20, 700));
    ASSERT_TRUE(bold);
    // Weight 700 now finds a real face, so no bold is synthesised.
    EXPECT_FALSE(bold->GetSynthesis().bold);
    EXPECT_EQ(bold->GetFaceStyle().weight, 700);

    // Neither face is italic: the closer weight wins and only the slant is made.
    auto boldItalic = Open(Request("DejaVu Sans", 20, 800, true));
    ASSERT_TRUE(boldItalic);
    EXPECT_EQ(boldItalic->GetFaceStyle().weight, 700);
    EXPECT_FALSE(boldItalic->GetSynthesis().bold);
    EXPECT_TRUE(boldItalic->GetSynthesis().italic);

    // Weight 0 picks the 400 face, the nearer of the two.
    auto regular = Open(Request("DejaVu Sans", 20, 0));
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->GetFaceStyle().weight, 400);
}

TEST_F(PrivateFontTest, RemovalFallsBackToInstalledFaces)
{
    // Adding under the same path again replaces the earlier registration, so the count stays at 1.
    EXPECT_TRUE(library.AddPrivateFont("Fonts/DejaVuSans.ttf", DejaVuSans())); // replaces itself
    EXPECT_EQ(library.GetPrivateFaceCount(), 1u);
    auto before = Open(Request("DejaVu Sans", 16));

    // The first removal succeeds. The second finds nothing under that path and returns false.
    EXPECT_TRUE(library.RemovePrivateFont("Fonts/DejaVuSans.ttf"));
    EXPECT_FALSE(library.RemovePrivateFont("Fonts/DejaVuSans.ttf"));
    EXPECT_EQ(library.GetPrivateFaceCount(), 0u);
    // With no private face left, the same request resolves to the installed DejaVu Sans.
    auto after = Open(Request("DejaVu Sans", 16));
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->IsPrivateFace());
    EXPECT_FALSE(after->IsPrivateFace());
    EXPECT_EQ(after->GetFamily(), "DejaVu Sans");

    // The font made from the removed registration keeps its bytes.
    Page page(32, 32);
    EXPECT_TRUE(before->DrawCharacter(page.View(), 0, 0, U'x'));
    EXPECT_GT(page.Sum(), 0);
}

TEST(InstalledFontTest, UnknownFamiliesGetTheNearestInstalledFace)
{
    font::FontLibrary library;
    // With no private fonts registered, every family resolves to some installed face, including
    // unknown and empty names.
    for (const char* family : {"DejaVu Sans Mono", "Arial", "No Such Family Here", ""})
    {
        font::FontOpening opening = library.CreateFont(Request(family, 18));
        ASSERT_TRUE(opening.font) << family << ": " << opening.message;
        EXPECT_FALSE(opening.font->IsPrivateFace());
        EXPECT_GT(opening.font->GetCharacterExtent(U'a').width, 0);
    }
    auto mono = library.CreateFont(Request("dejavu sans mono", 18)).font;
    ASSERT_TRUE(mono);
    EXPECT_EQ(mono->GetFamily(), "DejaVu Sans Mono");
    // The installed mono face gives 'i' and 'W' the same extent, as a fixed-width face should.
    // This comparison needs TextExtent to support ==.
    EXPECT_EQ(mono->GetCharacterExtent(U'i'), mono->GetCharacterExtent(U'W'));
}

TEST(InstalledFontTest, FontsOutliveTheirLibrary)
{
    std::unique_ptr<font::Font> font;
    {
        font::FontLibrary library;
        ASSERT_TRUE(library.AddPrivateFont("a.ttf", DejaVuSans()));
        // The font is created inside the scope. The library is destroyed before the font is drawn
        // below.
        font = library.CreateFont(Request("DejaVu Sans", 12)).font;
    }
    ASSERT_TRUE(font);
    Page page(16, 16);
    EXPECT_TRUE(font->DrawCharacter(page.View(), 0, 0, U'#'));
    EXPECT_GT(page.Sum(), 0);
}

TEST(GarbageFontTest, DamagedFilesAddNothing)
{
    font::FontLibrary library;
    // Four bad inputs are tried: empty, 4096 bytes of fixed pseudo-random noise, a real font cut
    // to 200 bytes, and a 12-byte buffer starting with the 'ttcf' tag.
    std::vector<uint8_t> noise(4096);
    uint32_t state = 12345;
    for (uint8_t& b : noise)
        b = uint8_t((state = state * 1103515245u + 12345u) >> 24);
    std::vector<uint8_t> header = DejaVuSans();
    header.resize(200);
    std::vector<uint8_t> ttcClaim = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0x7F, 0xFF, 0xFF, 0xFF};

    for (const std::vector<uint8_t>& bytes : {std::vector<uint8_t>{}, noise, header, ttcClaim})
    {
        font::FontStatus status = library.AddPrivateFont("Fonts/Bad.ttf", bytes);
        EXPECT_FALSE(status);
        // Every refusal message must name the path the caller gave.
        EXPECT_NE(status.message.find("Fonts/Bad.ttf"), std::string::npos) << status.message;
    }
    EXPECT_EQ(library.GetPrivateFaceCount(), 0u);
}

// A file cut anywhere is refused or draws every character without harm.
TEST(GarbageFontTest, TruncatedFilesNeverBreakDrawing)
{
    // The cuts range from 12 bytes to 100 bytes short of the whole file. The test has no
    // expectations beyond not crashing.
    const std::vector<uint8_t>& whole = DejaVuSans();
    for (size_t cut : {size_t(12), size_t(1000), whole.size() / 8, whole.size() / 2, whole.size() - 100})
    {
        // A fresh library for each cut keeps one cut's registration out of the next.
        font::FontLibrary library;
        std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(cut));
        if (!library.AddPrivateFont("cut.ttf", bytes)) continue;
        auto font = library.CreateFont(Request("DejaVu Sans", 14)).font;
        if (!font) continue;
        Page page(64, 64);
        for (char32_t c = 0; c < 0x120; ++c)
        {
            font->GetCharacterExtent(c);
            // Code points 0..0x11F are placed on a 4 × 4 grid of 16-pixel cells. For example, c =
            // 37 gives column 37 % 4 = 1 and row 37 / 4 % 4 = 1, so the origin is (16, 16).
            font->DrawCharacter(page.View(), int32_t(c % 4) * 16, int32_t(c / 4 % 4) * 16, c);
        }
    }
}

// Symbol fonts keep their characters in the private-use block and are reached
// there by 8-bit codes as well.
TEST(SymbolFontTest, EightBitCodesReachTheSymbolBlock)
{
    font::FontLibrary library;
    ASSERT_TRUE(library.AddPrivateFont("Fonts/Symbol.ttf",
                                       fonttest::WriteTrueType({.symbol = true, .family = "Seed Symbol"})));
    auto font = library.CreateFont(Request("Seed Symbol", 20)).font;
    ASSERT_TRUE(font);
    // The written symbol font must answer both the plain codes and the code in the private-use
    // block. 'D' must still be missing.
    for (char32_t code : {U'A', U'C', char32_t(0xF041)})
        EXPECT_TRUE(font->HasCharacter(code)) << uint32_t(code);
    EXPECT_FALSE(font->HasCharacter(U'D'));
    Page page(32, 32);
    ASSERT_TRUE(font->DrawCharacter(page.View(), 4, 2, U'A'));
    EXPECT_GT(page.Sum(), 0);
}

TEST(CollectionFontTest, EveryFaceOfACollectionIsAdded)
{
    font::FontLibrary library;
    // The first face keeps the writer's default style. The second is weight 700 and italic.
    const fonttest::TrueTypeStyle faces[] = {{}, {.weight = 700, .italic = true}};
    ASSERT_TRUE(library.AddPrivateFont("Fonts/Seed.ttc", fonttest::WriteTrueTypeCollection(faces)));
    EXPECT_EQ(library.GetPrivateFaceCount(), 2u);
    auto boldItalic = library.CreateFont(Request("seed sans", 16, 700, true)).font;
    ASSERT_TRUE(boldItalic);
    EXPECT_EQ(boldItalic->GetFaceStyle().weight, 700);
    EXPECT_TRUE(boldItalic->GetFaceStyle().italic);
    // The request matches the second face exactly, so nothing is synthesised.
    EXPECT_FALSE(boldItalic->GetSynthesis().bold || boldItalic->GetSynthesis().italic);
}

} // namespace
