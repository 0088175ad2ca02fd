/*
 * Checks how krFontSystem turns declaration text into named font definitions. It covers user fonts
 * cut from a grid picture, plain fonts that share one font object when their settings match, names
 * kept from their first declaration, sizes and files that give no glyphs, and LoadFonts choosing a
 * default. DeclarationRig is built fresh for each test, and each test calls Read and then looks
 * definitions up by name.
 */
#include "engine/fonts/krFontSystem.h"
#include "tests/engine/fonts/krFontTestVideo.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <string_view>

namespace
{

struct DeclarationRig
{
    // Fills the context before any Read, so textures named by later declarations load through this
    // rig's video device. It also writes the 64 x 32 grid that Texture="Grid.png" refers to.
    DeclarationRig()
    {
        fonts.GetContext().video = &video;
        fonts.GetContext().library = &fonts.GetLibrary();
        fonts.GetContext().languageFile = krString(u"Misc\\English.KRL");
        folder.Write("Grid.png", FontGridPng());
    }
    bool Read(std::string_view text) { return fonts.ReadDeclarations({text.data(), text.size()}); }
    // A missing name records a test failure but still returns a reference, to a shared
    // default-built definition, so the caller's following checks run without dereferencing null.
    const krFontDefinition& Definition(const char16_t* name)
    {
        const krFontDefinition* found = fonts.FindDefinition(krString(name));
        EXPECT_NE(found, nullptr);
        static const krFontDefinition none;
        return found ? *found : none;
    }

    // Members are built top to bottom and destroyed in reverse, so the font system is torn down
    // before the video device and folder it points at.
    MountedTestFolder folder;
    FontTestVideo video;
    krFontSystem fonts;
};

TEST(krFontDeclarations, UserFontsAreCutFromTheirGrid)
{
    DeclarationRig rig;
    // Tag and attribute names are read without regard to case: "userfont" with "NAME" counts the
    // same as "UserFont" with "Name".
    ASSERT_TRUE(rig.Read(R"(<Fonts>
        <userfont NAME="Grid" Characters="abcde" Width="20" Height="16" CharWidth="18" OffsetY="24"
                  Texture="Grid.png" LineSpacing="22">
          <SpecialCharacter Width="3" Char="a"/>
          <SpecialCharacter Char="b" Width="5"/>
          <Image Name="Icon.png" Key="7"/>
        </userfont>
        <UserFont Name="Twice" Characters="aa" Width="10" Height="8" CharWidth="4">
          <SpecialCharacter Char="a" Width="9"/>
        </UserFont>
      </Fonts>)"));
    // Looked up as "grid" though declared "Grid", so definition names ignore case too.
    const krFontDefinition& grid = rig.Definition(u"grid");
    krFont* font = grid.font.get();
    ASSERT_NE(font, nullptr);
    // Both report 22, the LineSpacing value, not the cell Height 16.
    EXPECT_EQ(font->GetSize(), 22);
    EXPECT_EQ(font->GetLineSpacing(), 22);
    krGlyph glyph;
    ASSERT_TRUE(font->GetGlyph(u'd', glyph));
    // p = 60: x = 60 mod 64, y = 0; 'e' at p = 80 wraps to the second row.
    EXPECT_EQ(glyph.rect[0], 60.0f);
    EXPECT_EQ(glyph.rect[2], 80.0f);
    // 'e' is index 4, so p = 4 * 20 = 80 and x = 80 - 64 = 16. The second row's top is OffsetY 24
    // and its bottom is 24 + Height 16 = 40.
    ASSERT_TRUE(font->GetGlyph(u'e', glyph));
    EXPECT_EQ(glyph.rect[0], 16.0f);
    EXPECT_EQ(glyph.rect[1], 24.0f);
    EXPECT_EQ(glyph.rect[3], 40.0f);
    EXPECT_EQ(glyph.advance, 18.0f);
    EXPECT_EQ(font->GetAdvance(u'a'), 18.0f) << "\"Width\" before \"Char\" does nothing";
    // 'b' names Char before Width, so its SpecialCharacter width 5 becomes its advance, while 'a'
    // keeps CharWidth 18.
    EXPECT_EQ(font->GetAdvance(u'b'), 5.0f);
    ASSERT_EQ(font->GetPageCount(), 1u);
    // The font holds its own handle on the grid the device read.
    krTexture* page = font->GetPage(0);
    EXPECT_EQ(glyph.page, page);
    EXPECT_NE(page, grid.texture->Get());
    EXPECT_EQ(page->GetImplementation(), grid.texture->Get()->GetImplementation());
    EXPECT_TRUE(page->GetName().EqualsW(u"Grid.png"));
    ASSERT_EQ(grid.images.size(), 1u);
    EXPECT_EQ(grid.images[0].key, 7);

    // The texture carries over; the later cell of a repeated character wins,
    // and a special width went to the earlier one.
    krFont* twice = rig.Definition(u"Twice").font.get();
    // The second 'a' is cell 1, so rect[0] = 1 * Width 10 = 10, and its advance is CharWidth 4.
    ASSERT_TRUE(twice->GetGlyph(u'a', glyph));
    EXPECT_EQ(glyph.rect[0], 10.0f);
    EXPECT_EQ(glyph.advance, 4.0f);
    EXPECT_EQ(twice->GetLineSpacing(), 22) << "line spacing carries over";
}

TEST(krFontDeclarations, UserFontsWithoutAGridGetNoGlyphs)
{
    DeclarationRig rig;
    rig.folder.Write("Broken.png", "not a picture");
    ASSERT_TRUE(rig.Read(R"(<F><UserFont Name="Blank" Characters="ab" Width="8" Texture="Broken.png"/>
        <UserFont Name="Checked" Characters="ab" Width="8" Texture="Missing.png"/></F>)"));
    // Broken.png exists but does not decode, so Blank is built with no texture and no glyphs, and
    // a line naming the font is printed.
    EXPECT_EQ(rig.Definition(u"Blank").font->GetGlyphCount(), 0u);
    EXPECT_TRUE(rig.folder.Printed(u"UserFont Blank has no texture"));
    // A file that is not there gives the device's checkerboard, cut like any grid.
    krFont* checked = rig.Definition(u"Checked").font.get();
    EXPECT_EQ(checked->GetGlyphCount(), 2u);
    ASSERT_EQ(checked->GetPageCount(), 1u);
    EXPECT_TRUE(checked->GetPage(0)->GetName().EqualsW(u"MISSING"));
}

TEST(krFontDeclarations, FontsShareObjectsAndNamesKeepTheFirstDeclaration)
{
    DeclarationRig rig;
    // Each ScopedFontVariable sets its variable for this test only and writes the given default
    // back when it goes out of scope.
    const ScopedFontVariable noFiles(u"WriteFontFiles", u"0", u"1");
    const ScopedFontVariable noCopies(u"WriteWiiFonts", u"0", u"1");
    const ScopedFontVariable small(u"FontSize", u"64", u"1024");
    ASSERT_TRUE(rig.Read(R"(<Fonts>
        <UserFont Name="Cells" Characters="a" Width="8" Texture="Grid.png"/>
        <Font Name="OnlyName"/>
        <Font Name="A" Font="Nowhere" Size="20" Color1r="255" Color2a="128"/>
        <Font Name="B" Font="nowhere" LineSpacing="7" Size="20" Color1r="255" Color2a="128"/>
        <Font Name="a" Font="Other" Size="12" Bold="3"/>
        <Font Name="C" Font="Nowhere" Size="20" LineSpacing="30" BoldValue="650" Italic="1" AA="2.5" OutLine="1.5"/>
      </Fonts>)"));
    EXPECT_EQ(rig.Definition(u"OnlyName").font, rig.Definition(u"Cells").font)
        << "a font with reset settings matches the user font";
    const krFontDefinition& a = rig.Definition(u"A");
    // A and B share one object even though their Font values differ in case and B gives
    // LineSpacing 7.
    EXPECT_EQ(a.font, rig.Definition(u"B").font);
    // Size 20 yields line spacing 25. B's LineSpacing 7 is overwritten because its Size comes
    // later, while C's LineSpacing 30 follows Size and stays.
    EXPECT_EQ(a.lineSpacing, 25);
    EXPECT_EQ(rig.Definition(u"B").lineSpacing, 25) << "\"Size\" after \"LineSpacing\" replaces it";
    EXPECT_EQ(a.font->GetLineSpacing(), 25) << "the shared object keeps its creator's spacing";
    EXPECT_TRUE(a.params.face.EqualsW(u"Nowhere")) << "the duplicate name \"a\" was dropped";
    // Color2a 128 becomes an edge alpha of 128 / 255, so channels are read on a 0 to 255 scale.
    EXPECT_EQ(a.params.edge.a, 128.0f / 255.0f);
    const krFontDefinition& c = rig.Definition(u"C");
    EXPECT_EQ(c.lineSpacing, 30);
    EXPECT_EQ(c.params.weight, 650.0f);
    EXPECT_TRUE(c.params.italic);
    EXPECT_EQ(c.params.blur, 2.5f);
    EXPECT_EQ(c.params.outline, 1.5f);
    // Six declarations less the dropped "a" leave 5 names, although A and B share one font object,
    // so the count is of names.
    EXPECT_EQ(rig.fonts.GetRegisteredCount(), 5u);
}

TEST(krFontDeclarations, HostileDeclarationsGiveALineAndNoGlyphs)
{
    DeclarationRig rig;
    const ScopedFontVariable noFiles(u"WriteFontFiles", u"0", u"1");
    ASSERT_TRUE(rig.Read(R"(<F><Font Name="Tiny" Font="DejaVu Sans" Size="-5"/>
        <Font Name="Huge" Font="DejaVu Sans" Size="100000"/>
        <UserFont Name="Far" Characters="ab" Width="2147483647" Height="2147483647" Texture="Grid.png"/></F>)"));
    // Size -5 and Size 100000 each still give a definition, with an empty font and a printed line
    // naming it.
    EXPECT_EQ(rig.Definition(u"Tiny").font->GetGlyphCount(), 0u);
    EXPECT_EQ(rig.Definition(u"Huge").font->GetGlyphCount(), 0u);
    EXPECT_TRUE(rig.folder.Printed(u"Font Tiny"));
    EXPECT_TRUE(rig.folder.Printed(u"Font Huge"));
    // Width and Height of 2147483647 still cut both glyphs.
    EXPECT_EQ(rig.Definition(u"Far").font->GetGlyphCount(), 2u);
    EXPECT_FALSE(rig.Read("<F><Font Name='Cut'"));
    EXPECT_FALSE(rig.Read("<!DOCTYPE F [<!ENTITY a 'aaaa'>]><F/>"));
}

TEST(krFontDeclarations, LoadFontsSetsTheDefaultAndFindsByName)
{
    DeclarationRig rig;
    rig.folder.console.SetLevel(1);
    // No Fonts/Fonts.krFont exists yet, so loading prints a reading error and leaves no default,
    // and FindFont then returns null for any name.
    rig.fonts.LoadFonts(&rig.video, krString(u"Misc\\English.KRL"));
    EXPECT_TRUE(rig.folder.Printed(u"Font reading error"));
    EXPECT_EQ(rig.fonts.FindFont(krString(u"Any")), nullptr);

    rig.folder.Write("Fonts/Fonts.krFont", R"(<Fonts>
        <UserFont Name="DefaultFont" Characters="a" Width="8" Texture="Grid.png"/>
        <UserFont Name="Other" Characters="b" Width="8" Texture="Grid.png"/></Fonts>)");
    rig.folder.Write("Fonts/Broken.TTF", "not a font at all");
    rig.fonts.LoadFonts(&rig.video, krString(u"Misc\\English.KRL"));
    EXPECT_TRUE(rig.folder.Printed(u"Font file Fonts\\Broken.TTF"));
    ASSERT_NE(rig.fonts.GetDefaultFont(), nullptr);
    EXPECT_EQ(rig.fonts.FindFont(krString(u"Unknown")), rig.fonts.GetDefaultFont().get());
    // FindFontByText takes a raw string and matches "OTHER" to "other" without regard to case.
    EXPECT_EQ(rig.fonts.FindFontByText(u"OTHER"), rig.fonts.FindFont(krString(u"other")));
    EXPECT_NE(rig.fonts.FindFont(krString(u"Other")), rig.fonts.GetDefaultFont().get());
}

} // namespace
