/*
 * Tests how a text button reads menu file elements, handles its text and lays itself out, using a
 * rig that registers a spy as a menu function and gives it two fonts with fixed glyph advances.
 * The spy answers font queries with the normal or selected font depending on highlight. It answers
 * text queries with its answer when it has one, and position queries by moving the item by 100 and
 * 200. Each test builds a fresh rig. The rig's destructor unregisters the spy and sets VirtualRTx
 * back to 800, because one test changes that global variable.
 */
#include "engine/menu/krTextButton.h"
#include "engine/core/config/krVariables.h"
#include "engine/fonts/krFont.h"
#include "engine/menu/krMenuFunc.h"
#include "tests/support/krLanguageTestFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

// A font whose every glyph used here advances by a fixed width, lines 12 high.
std::unique_ptr<krFont> MakeTextButtonFont(float advance)
{
    // Only the four characters the tests type get glyphs, all with the same advance, so a text's
    // width is its length times the advance: "AB" at 31 is 62.
    auto font = std::make_unique<krFont>(12);
    for (const char16_t code : std::u16string_view(u"ABW "))
    {
        krGlyph glyph;
        glyph.advance = advance;
        font->AddGlyph(code, glyph);
    }
    return font;
}

// Answers the font query with its own fonts, the text query with a text when
// it has one, and the position query by moving the item.
class krTextButtonFuncSpy : public krMessageReceiver
{
    KR_CLASS(krTextButtonFuncSpy, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krTextButtonFuncSpy>& messages)
    {
        messages.Handle<krMenuFont, &krTextButtonFuncSpy::OnFont>();
        messages.Handle<krMenuText, &krTextButtonFuncSpy::OnText>();
        messages.Handle<krMenuPos, &krTextButtonFuncSpy::OnPos>();
    }
    // The highlighted flag picks the font, so a test sees the selected font's 50 wide glyphs once
    // the button is active.
    void OnFont(krMenuFontData& record) { record.font = record.highlighted ? selected : normal; }
    void OnText(krMenuTextData& record)
    {
        ++textQueries;
        // Each query's refresh flag is kept in order, so a test can tell which query came from a
        // refresh.
        refreshes.push_back(record.refresh);
        // An empty answer leaves the record's text as the button set it.
        if (!answer.empty()) record.text = krString(answer);
    }
    void OnPos(krMenuPosData& record)
    {
        record.x += 100.0f;
        record.y += 200.0f;
    }

    krFont* normal = nullptr;
    krFont* selected = nullptr;
    std::u16string answer;
    int textQueries = 0;
    std::vector<bool> refreshes;
};

struct TextButtonRig
{
    TextButtonRig()
    {
        RegisterMenuFunc(&spy);
        spy.normal = normalFont.get();
        spy.selected = selectedFont.get();
    }
    ~TextButtonRig()
    {
        UnregisterMenuFunc(&spy);
        // Restores the virtual width that the layout test lowers to 799, so the next rig starts
        // from 800.
        krVariables.Set(krString(u"VirtualRTx"), krString(u"800"));
    }

    bool Read(const char* element, std::vector<const char*> attributes)
    {
        // ReadProperty takes a null-terminated list of alternating names and values.
        attributes.push_back(nullptr);
        return button.ReadProperty(nullptr, element, attributes.data());
    }

    // Empty gives the default shown text, newline gives what AppendText adds after each piece, and
    // Start is the key the tests read.
    LanguageTestFile language{{{u"Empty", u"(empty)"}, {u"newline", u"\u2026"}, {u"Start", u"Start game"}}};
    std::unique_ptr<krFont> normalFont = MakeTextButtonFont(31.0f);
    std::unique_ptr<krFont> selectedFont = MakeTextButtonFont(50.0f);
    // Declared after the fonts it points at and before the button, so the button is destroyed
    // first and the fonts last.
    krTextButtonFuncSpy spy;
    krTextButton button;
};

} // namespace

TEST(krTextButton, ReadsItsElementsAndLeavesTheRestToTheButton)
{
    TextButtonRig rig;
    krTextButton& button = rig.button;
    // Before any element is read, the button shows the language text of Empty, is justified, is
    // 1000 wide and uses the DefaultMenu font.
    EXPECT_EQ(button.GetShownText().View(), u"(empty)");
    EXPECT_EQ(button.align, krTextButton::kJustified);
    EXPECT_EQ(button.size.width, 1000.0f);
    EXPECT_TRUE(button.fontName.EqualsW(u"DefaultMenu"));

    EXPECT_TRUE(rig.Read("font", {"SelectedName", "Big", "Name", "Small"}));
    // Name, read after SelectedName, sets the selected font name too, so Big does not survive.
    EXPECT_TRUE(button.fontName.EqualsW(u"Small"));
    EXPECT_TRUE(button.selectedFontName.EqualsW(u"Small"));
    EXPECT_TRUE(rig.Read("Text", {"Key", "Start", "Align", "center", "Extra", "1"}));
    EXPECT_EQ(button.GetShownText().View(), u"Start game");
    EXPECT_EQ(button.align, krTextButton::kCenter);
    // An attribute the button does not know is kept in its text function's properties.
    EXPECT_TRUE(button.textFunc.properties.Get(u"Extra").IsPresent());
    // An alignment that cannot be read leaves the one set before.
    EXPECT_TRUE(rig.Read("Text", {"Align", "Sideways"}));
    EXPECT_EQ(button.align, krTextButton::kCenter);
    EXPECT_TRUE(rig.Read("Size", {"x", "40.5", "y", "junk", "Clip", "1"}));
    EXPECT_EQ(button.size.width, 40.5f);
    // A y that does not read as a number gives 0 and does not fail the element.
    EXPECT_EQ(button.size.height, 0.0f);
    EXPECT_TRUE(button.clip);
    EXPECT_TRUE(rig.Read("Shader", {"Name", "Other.KRS"}));
    EXPECT_TRUE(button.shaderName.EqualsW(u"Other.KRS"));
    EXPECT_TRUE(rig.Read("PanelAlign", {"x", "Max"}));
    // Max is stored as 2.
    EXPECT_EQ(button.panelAlignX, 2);
    EXPECT_FALSE(rig.Read("Unknown", {}));
}

TEST(krTextButton, SetAppendAndGetTextKeepTheKeyApart)
{
    TextButtonRig rig;
    krTextButton& button = rig.button;
    EXPECT_TRUE(rig.Read("Text", {"Key", "Start"}));
    button.SetText(krString());
    button.AppendText(krString(u"A"));
    button.AppendText(krString(u"B"));
    // Each AppendText adds its piece and then the language text of newline, while GetText still
    // answers the key's text and not the shown one.
    EXPECT_EQ(button.GetShownText().View(), u"A\u2026B\u2026");
    EXPECT_EQ(button.GetText().View(), u"Start game");

    // Without a text function the set text stays; with one that writes, it
    // shows only until the next refresh.
    button.RefreshText();
    EXPECT_EQ(button.GetShownText().View(), u"A\u2026B\u2026");
    EXPECT_TRUE(rig.Read("Text", {"Func", "krTextButtonFuncSpy"}));
    rig.spy.answer = u"From function";
    button.SetText(krString(u"Set"));
    EXPECT_EQ(button.GetShownText().View(), u"Set");
    krGameMenuUpdateData update;
    // Between here and the refresh, two text queries reach the spy: the first is marked as a
    // refresh and the second is not.
    krSendMessage<krGameMenuUpdate>(button, update);
    button.RefreshText();
    EXPECT_EQ(button.GetShownText().View(), u"From function");
    EXPECT_EQ(rig.spy.refreshes, (std::vector<bool>{true, false}));
}

TEST(krTextButton, LaysTheBlockOutByItsAlignmentsAndTruncates)
{
    TextButtonRig rig;
    krTextButton& button = rig.button;
    EXPECT_TRUE(rig.Read("Font", {"Func", "krTextButtonFuncSpy"}));
    EXPECT_TRUE(rig.Read("Pos", {"x", "10.7", "y", "20.2"}));
    EXPECT_TRUE(rig.Read("Align", {"x", "Center", "y", "Min"}));
    button.SetText(krString(u"W"));
    button.RefreshText();
    // W is 31 wide and centred on 10.7, which gives -4.8, cut to -4; right is left plus 31, so 27;
    // top 20.2 cuts to 20, and bottom adds the 12 line height.
    const krMenuRect rect = button.GetRect(0);
    EXPECT_EQ((std::vector<float>{rect.left, rect.top, rect.right, rect.bottom}),
              (std::vector<float>{-4.0f, 20.0f, 27.0f, 32.0f}));

    // Panel alignment takes the menu's virtual size, whatever the device's viewport.
    EXPECT_TRUE(rig.Read("PanelAlign", {"x", "Center"}));
    krVariables.Set(krString(u"VirtualRTx"), krString(u"799"));
    // Index 1 adds the panel offset taken from VirtualRTx, which moves the -4 to 395; index 0
    // still gives the unaligned place.
    EXPECT_EQ(button.GetRect(1).left, 395.0f);
    EXPECT_EQ(button.GetRect(0).left, -4.0f);
    // Hit testing uses the panel-aligned rectangle: 395 is inside, 426 (395 plus 31) is just
    // outside, and 0, which lies inside the unaligned rectangle, misses.
    EXPECT_TRUE(button.HitTest(395, 20));
    EXPECT_FALSE(button.HitTest(426, 20));
    EXPECT_FALSE(button.HitTest(0, 20));

    EXPECT_TRUE(rig.Read("Pos", {"Func", "krTextButtonFuncSpy"}));
    button.RefreshText();
    // The spy moves the position to 110.7, 220.2; centring the 31 wide W gives 95.2, cut to 95,
    // and the top cuts to 220.
    EXPECT_EQ(button.GetRect(0).left, 95.0f);
    EXPECT_EQ(button.GetRect(0).top, 220.0f);
}

TEST(krTextButton, MeasuresOnlyWhenTheTextChanges)
{
    TextButtonRig rig;
    krTextButton& button = rig.button;
    EXPECT_TRUE(rig.Read("Font", {"Func", "krTextButtonFuncSpy"}));
    button.SetText(krString());
    button.RefreshText();
    // An empty text hashes to 0 and measures nothing.
    EXPECT_EQ(button.textHash, 0u);
    EXPECT_EQ(button.GetRect(0).right, 0.0f);

    button.SetText(krString(u"AB"));
    button.RefreshText();
    // The hash is the text's byte hash, and the normal font gives 2 times 31.
    EXPECT_EQ(button.textHash, krString(u"AB").HashBytes());
    EXPECT_EQ(button.textSize.width, 62.0f);
    // The selected font is wider, but only a new text is measured again.
    button.active = true;
    button.RefreshText();
    EXPECT_EQ(button.textSize.width, 62.0f);
    button.SetText(krString(u"A"));
    button.RefreshText();
    // A new text is measured in the active button's selected font: one glyph of 50 and one line of
    // 12.
    EXPECT_EQ(button.textSize.width, 50.0f);
    EXPECT_EQ(button.textSize.height, 12.0f);
}
