/*
 * Loads DejaVu Sans through the font system from a fresh mounted folder and checks the page cache
 * the system keeps there. A first load draws the glyphs and writes the page files, plus a copy of
 * the first page with "wii" added to its name. A second load reads the pages back without drawing
 * them, and the page format is checked through DecodeFontPage and against the texture the device
 * holds. Damaged pages are drawn again, and pages made for single characters outside the character
 * list stop at kMaxSingleCharacterPages. Each test skips when the system copy of DejaVu is absent.
 */
#include "engine/fonts/krFontSystem.h"
#include "tests/engine/fonts/krFontTestVideo.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

namespace fs = std::filesystem;

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFirstPage = "Fonts/Cache/DefaultFont - 1134024201.KRF";

// DejaVu Sans registered privately from the test's own "Fonts" folder.
struct DejaVuRig
{
    // Lays out the folder the font system reads: the cache directory, a private copy of the font
    // file, and a definition naming DefaultFont as DejaVu Sans at size 20.
    DejaVuRig()
    {
        fs::create_directories(folder.Root() / "Fonts/Cache");
        fs::copy_file(kDejaVu, folder.Root() / "Fonts/DejaVuSans.ttf");
        folder.Write("Fonts/Fonts.krFont",
                     R"(<Fonts><Font Name="DefaultFont" Font="DejaVu Sans" Size="20"/></Fonts>)");
    }
    // Reads a whole file under the folder as bytes.
    std::vector<uint8_t> Bytes(const char* relative) const
    {
        std::ifstream in(folder.Root() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    MountedTestFolder folder;
    FontTestVideo video;
};

TEST(krFontCache, FirstLoadRasterisesAndStoresLaterLoadsRead)
{
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    DejaVuRig rig;
    {
        krFontSystem fonts;
        fonts.LoadFonts(&rig.video, krString(u"Misc\\English.KRL"));
        // The copied font file is registered as one private face.
        EXPECT_EQ(fonts.GetLibrary().GetPrivateFaceCount(), 1u);
        krFont* font = fonts.GetDefaultFont().get();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetGlyphCount(), 256u);
        EXPECT_EQ(font->GetPageCount(), 1u);
        krGlyph glyph;
        ASSERT_TRUE(font->GetGlyph(u'W', glyph));
        EXPECT_GT(glyph.advance, 10.0f);
        EXPECT_NE(glyph.page, nullptr);
        // U+0416 is outside the English set, so asking for its advance makes a second page.
        EXPECT_GT(font->GetAdvance(0x0416), 0.0f) << "a character outside the sets gets a page of its own";
        EXPECT_EQ(font->GetPageCount(), 2u);
    }
    const std::vector<uint8_t> file = rig.Bytes(kFirstPage);
    krFontPage page;
    // The first page must decode: 256 glyphs starting with 'a', on a texture 1024 wide with a
    // pitch of 4096 bytes.
    ASSERT_EQ(DecodeFontPage(file, 4096, page), krFontPageRead::Ok);
    EXPECT_EQ(page.textureWidth, 1024);
    EXPECT_EQ(page.pitch, 4096);
    ASSERT_EQ(page.glyphs.size(), 256u);
    EXPECT_EQ(page.glyphs[0].code, u'a');
    // The expected file size is a 47-byte head, then height/4 rows of pitch bytes of texels, then
    // 4 bytes, then 22 bytes for each of the 256 glyphs, 5632 in all.
    EXPECT_EQ(file.size(), 47 + size_t(page.pitch) * size_t(page.textureHeight) / 4 + 4 + 256 * 22);
    EXPECT_LE(page.imageWidth, 1024);
    EXPECT_TRUE(fs::exists(rig.folder.Root() / (std::string(kFirstPage) + "wii")));
    const krString single = FontCachePath(krString(u"DefaultFont"),
                                          FontCacheKey(krString(u"Misc\\English.KRL"), krCharList{0x0416}));
    // SubstringFrom(12) drops the 12 characters of "Fonts/Cache/" from the path, which leaves the
    // file's name inside the cache directory.
    EXPECT_TRUE(fs::exists(rig.folder.Root() / "Fonts/Cache" / (single.SubstringFrom(12).ToUtf8())));

    // The second run reads the pages: nothing is drawn, so no copy is written.
    fs::remove(rig.folder.Root() / (std::string(kFirstPage) + "wii"));
    {
        krFontSystem fonts;
        fonts.LoadFonts(&rig.video, krString(u"Misc\\English.KRL"));
        ASSERT_NE(fonts.GetDefaultFont(), nullptr);
        EXPECT_EQ(fonts.GetDefaultFont()->GetGlyphCount(), 256u);
        EXPECT_FALSE(fs::exists(rig.folder.Root() / (std::string(kFirstPage) + "wii")));
        // The device's texture holds the file's blocks.
        krTexture* texture = fonts.GetDefaultFont()->GetPage(0);
        EXPECT_EQ(texture->GetFormat(), 5);
        const krLockedRect locked = texture->Lock(nullptr, 0);
        ASSERT_NE(locked.Bits, nullptr);
        bool same = true;
        // Compares each row of blocks, stepping through the texture by its own locked pitch and
        // through the file by the page's pitch, because the two strides may differ.
        for (int32_t row = 0; row < page.textureHeight / 4; ++row)
            same =
                same &&
                std::memcmp(static_cast<const uint8_t*>(locked.Bits) + size_t(row) * size_t(locked.Pitch),
                            page.texels.data() + size_t(row) * size_t(page.pitch), size_t(page.pitch)) == 0;
        texture->Unlock(0);
        EXPECT_TRUE(same);
    }
    // Reading the pages back leaves the first page's file exactly as the first run wrote it, byte
    // for byte.
    EXPECT_EQ(rig.Bytes(kFirstPage), file);
}

TEST(krFontCache, DamagedPagesAreDrawnAgainAndRussianGivesTheFilesBack)
{
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    DejaVuRig rig;
    // A 15-byte file stands where the first page should be, so reading it fails and the page is
    // drawn again.
    rig.folder.Write(kFirstPage, std::string("KR2\0\0\0\0\x08\0\0\0\x01\0\0\0", 15));
    // Sets WriteWiiFonts to 0 for as long as this object lives.
    const ScopedFontVariable noCopies(u"WriteWiiFonts", u"0", u"1");
    {
        krFontSystem fonts;
        fonts.LoadFonts(&rig.video, krString(u"Misc\\English.KRL"));
        EXPECT_TRUE(rig.folder.Printed(u"is a damaged font page"));
        ASSERT_NE(fonts.GetDefaultFont(), nullptr);
        EXPECT_EQ(fonts.GetDefaultFont()->GetGlyphCount(), 256u);
        // A size above 136000 bytes shows that a full page has replaced the short file.
        EXPECT_GT(rig.Bytes(kFirstPage).size(), 136000u) << "the page was written anew";
    }
    krFontSystem russian;
    // Loading the Russian list registers no private face, yet a default font is still made.
    russian.LoadFonts(&rig.video, krString(u"Misc\\Russian.KRL"));
    EXPECT_EQ(russian.GetLibrary().GetPrivateFaceCount(), 0u);
    ASSERT_NE(russian.GetDefaultFont(), nullptr);
}

TEST(krFontCache, SingleCharacterPagesAreCapped)
{
    if (!fs::exists(kDejaVu)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    DejaVuRig rig;
    // Turns off page files and copies and sets the font size to 64 for the length of the test.
    const ScopedFontVariable noFiles(u"WriteFontFiles", u"0", u"1");
    const ScopedFontVariable noCopies(u"WriteWiiFonts", u"0", u"1");
    const ScopedFontVariable small(u"FontSize", u"64", u"1024");
    krFontSystem fonts;
    fonts.LoadFonts(&rig.video, krString(u"Misc\\English.KRL"));
    krFont* font = fonts.GetDefaultFont().get();
    ASSERT_NE(font, nullptr);
    // Asks for kMaxSingleCharacterPages + 5 characters from U+4E00 up, none of them in the list.
    // The first kMaxSingleCharacterPages each get a page and the last 5 get none, which leaves the
    // list's page plus the cap, and a message that no more are made.
    for (char16_t c = 0x4E00; c < 0x4E00 + kMaxSingleCharacterPages + 5; ++c)
        font->GetAdvance(c);
    EXPECT_EQ(font->GetPageCount(), size_t(1 + kMaxSingleCharacterPages));
    EXPECT_TRUE(rig.folder.Printed(u"no more are made"));
}

} // namespace
