/*
 * Tests the Lua menu function and krRunCommandFunc, both reached by name through the menu function
 * registry that MenuScriptRig sets up. Each record carries its Lua line in the Command property
 * and, for most messages, an item whose name fills the first %s or %ls. The function runs the line
 * and turns its return value into the record's value, selection, enabled flag, position, text,
 * colour, image or list entries. When the value has the wrong type, the record stays as it was.
 * The tests check the rig's log of Note calls, the console lines, and that the Lua stack height is
 * unchanged after lines run.
 */
#include "engine/menuscript/krLuaFunc.h"

#include "engine/menu/krImageButton.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menuscript/krRunCommandFunc.h"
#include "tests/engine/menuscript/krMenuScriptRig.h"
#include "tests/support/krLanguageTestFile.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace luafunctest
{

class LuaFuncTest : public ::testing::Test
{
protected:
    // Play is the default item's name, and it fills %ls in the lines that follow.
    LuaFuncTest() { item.RegisterIntName(krString(u"Play")); }

    // The record of message M with the link's attributes and the item.
    template <class M> typename M::Payload Send(const char16_t* command, krGameMenuItem* from = nullptr)
    {
        typename M::Payload record{};
        record.properties.Set(krString(u"Command"), krString(command));
        record.item = from != nullptr ? from : &item;
        Deliver<M>(record);
        return record;
    }
    template <class M> void Deliver(typename M::Payload& record)
    {
        // Relies on the rig having registered krLuaFunc, because the found pointer is dereferenced
        // unchecked.
        krSendMessage<M>(*FindMenuFuncByName(krString(u"krLuaFunc")), record);
    }

    MenuScriptRig rig;
    krGameMenuItem item;
};

struct ValueCase
{
    const char16_t* command;
    const char16_t* name;
    float value;
};

// The item's answer stays -1 unless the line gives a number or a text that reads as one.
TEST_F(LuaFuncTest, AValueIsANumberOrATextThatReadsAsOne)
{
    // Numeric strings convert, so '7' + 1 gives 8 and the length of Slider gives 6; a syntax
    // error, an empty line and non-numbers keep -1.
    const ValueCase cases[] = {
        {u"return 2.5", u"", 2.5f},
        {u"return '3.25'", u"", 3.25f},
        {u"return", u"", -1.0f},
        {u"return true", u"", -1.0f},
        {u"return {}", u"", -1.0f},
        {u"return (", u"", -1.0f},
        {u"return #'%ls'", u"Slider", 6.0f},
        {u"return #'%ls'", u"", 0.0f},
        {u"", u"", -1.0f},
        {u"return '%s' + 1", u"7", 8.0f},
        {u"return ('x'):rep(2000) .. '%ls'", u"", -1.0f},
    };
    // The height is taken once, and every case must leave it unchanged.
    const int height = rig.StackHeight();
    for (const ValueCase& c : cases)
    {
        krGameMenuItem named;
        named.RegisterIntName(krString(c.name));
        krMenuValueData record{};
        record.properties.Set(krString(u"Command"), krString(c.command));
        record.item = &named;
        record.value = -1.0f;
        Deliver<krMenuValue>(record);
        EXPECT_EQ(record.value, c.value) << std::string(krString(c.command).ToUtf8());
        EXPECT_EQ(rig.StackHeight(), height);
    }
    EXPECT_EQ(rig.console.Count(u"return value expected"), 0)
        << "a value question says nothing of other results";
}

TEST_F(LuaFuncTest, ASelectionIsATextOrANumbersText)
{
    for (const auto& [command, expected] : {std::pair{u"return 12", u"12"},
                                            {u"return 'Car%ls'", u"CarPlay"},
                                            {u"return 0.5", u"0.5"},
                                            {u"return nil", u"keep"}})
    {
        krMenuItemInitSelectionData record{};
        record.properties.Set(krString(u"Command"), krString(command));
        record.item = &item;
        record.selection = krString(u"keep");
        Deliver<krMenuItemInitSelection>(record);
        // A number becomes its text, so 12 and 0.5 read as written, while nil keeps the preset.
        EXPECT_EQ(record.selection.View(), expected);
    }
}

struct LineCase
{
    const char16_t* command;
    const char16_t* name;
    std::string logged;
    int reported; // console lines about conversions written as they stand
};

// The item's name goes where "%s" or "%ls" stands, as the body of a quoted
// string; every other conversion is written as it stands.
TEST_F(LuaFuncTest, ClickLinesFillInTheNameAndNothingElse)
{
    // '%%' becomes %, the first %s or %ls takes the name and later ones stay, and a case with any
    // left over gives one console line; a name holding quotes or a newline is logged as it is, and
    // non-ASCII text is logged as UTF-8.
    const LineCase cases[] = {
        {u"Note('%ls')", u"Play", "Play", 0},
        {u"Note('%s', '%%')", u"Play", "Play %", 0},
        {u"Note('%n %s %ls')", u"P", "%n P %ls", 1},
        {u"Note('%d%d')", u"P", "%d%d", 1},
        {u"Note('%ls%ls')", u"P", "P%ls", 1},
        {u"Note('%')", u"P", "%", 1},
        {u"Note('%ls', \"%ls\")", u"it's", "it's %ls", 1},
        {u"Note(\"%ls\")", u"\"]] ') Note('injected", "\"]] ') Note('injected", 0},
        {u"Note('%ls')", u"two\nlines\\", "two\nlines\\", 0},
        {u"Note('\u00E9%ls')", u"\u65E5\u672C", "\xC3\xA9\xE6\x97\xA5\xE6\x9C\xAC", 0},
    };
    for (const LineCase& c : cases)
    {
        krGameMenuItem named;
        named.RegisterIntName(krString(c.name));
        const int before = rig.console.Count(u"is written as it stands");
        Send<krMenuClicked>(c.command, &named);
        EXPECT_EQ(rig.Log(), c.logged) << std::string(krString(c.command).ToUtf8());
        EXPECT_EQ(rig.console.Count(u"is written as it stands") - before, c.reported);
    }
    Send<krMenuClicked>(u"Note('%n %s %ls')");
    // The cases reported five lines in all, and the repeated command adds none.
    EXPECT_EQ(rig.console.Count(u"is written as it stands"), 5) << "once for each command";
}

TEST_F(LuaFuncTest, LongAndForeignLinesRunWholeAndCompiledChunksDoNot)
{
    const std::u16string long1500 = u"Note('" + std::u16string(1490, u'x') + u"')";
    // A line of 1500 characters runs whole and logs all 1490 x's.
    Send<krMenuActivate>(long1500.c_str());
    EXPECT_EQ(rig.Log(), std::string(1490, 'x'));
    const int height = rig.StackHeight();
    // A line that starts with a precompiled chunk header is refused, not run.
    Send<krMenuDeactivate>(u"\x1bLuaQ");
    Send<krMenuClicked>(u"error('broken')");
    Send<krMenuClicked>(u"return {}, 1, 2");
    // Errors and extra return values leave nothing on the stack.
    EXPECT_EQ(rig.StackHeight(), height);
    EXPECT_EQ(rig.console.Count(u"precompiled chunks are not accepted"), 1);
    EXPECT_EQ(rig.console.Count(u"]:1: broken"), 1);
}

TEST_F(LuaFuncTest, EnabledTakesABooleanAndSaysSoOtherwise)
{
    // A number is not a boolean, so false stays and one console line says so; the empty name makes
    // '%ls' == '' true.
    for (const auto& [command, preset, expected] : {std::tuple{u"return true", false, true},
                                                    {u"return false", true, false},
                                                    {u"return 1", false, false},
                                                    {u"return '%ls' == ''", false, true}})
    {
        krMenuEnabledData record{};
        record.properties.Set(krString(u"Command"), krString(command));
        record.enabled = preset;
        Deliver<krMenuEnabled>(record); // no item: the empty name
        EXPECT_EQ(record.enabled, expected);
    }
    EXPECT_EQ(rig.console.Count(u"krLuaFunc::OnEnabled: Boolean return value expected"), 1);
}

TEST_F(LuaFuncTest, APositionIsTheWholeNumbersOfATablesXAndY)
{
    // Coordinates are cut toward zero (10.9 to 10, -2.5 to -2); a numeric string reads, a missing
    // field, NaN or an erroring lookup give 0, a huge number clamps to 2147483647, and a non-table
    // or broken line keeps 3 and 4.
    struct
    {
        const char16_t* command;
        float x, y;
    } cases[] = {
        {u"return {x = 10.9, y = -2.5}", 10.0f, -2.0f},
        {u"return {x = '7'}", 7.0f, 0.0f},
        {u"return setmetatable({}, {__index = function() error('no') end})", 0.0f, 0.0f},
        {u"return {x = 1e300, y = 0/0}", 2147483647.0f, 0.0f},
        {u"return 5", 3.0f, 4.0f},
        {u"return {", 3.0f, 4.0f},
        {u"return {x = '%ls'}", 0.0f, 0.0f}, // a position line runs as it stands: no name in it
    };
    const int height = rig.StackHeight();
    for (const auto& c : cases)
    {
        krMenuPosData record{};
        record.properties.Set(krString(u"Command"), krString(c.command));
        record.x = 3.0f;
        record.y = 4.0f;
        Deliver<krMenuPos>(record);
        EXPECT_EQ(std::make_pair(record.x, record.y), std::make_pair(c.x, c.y))
            << std::string(krString(c.command).ToUtf8());
    }
    EXPECT_EQ(rig.StackHeight(), height);
    EXPECT_EQ(rig.console.Count(u"krLuaFunc::OnPos: table return value expected"), 2);
}

TEST_F(LuaFuncTest, TextsAreTranslatedUnlessToldNot)
{
    LanguageTestFile language(std::vector<krl::Entry>{{u"Start", u"Start game"}});
    // Start is a language key, so the returned text is translated.
    krMenuTextData record = Send<krMenuText>(u"return 'Start'");
    EXPECT_EQ(record.text.View(), u"Start game");
    record.properties.Set(krString(u"NoTranslate"), krString(u"1"));
    Deliver<krMenuText>(record);
    EXPECT_EQ(record.text.View(), u"Start");
    // An unknown key shows itself and writes one console line.
    EXPECT_EQ(Send<krMenuText>(u"return 'Nowhere'").text.View(), u"Nowhere");
    EXPECT_EQ(rig.console.Count(u"Requested key Nowhere"), 1);

    krMenuTextData kept{};
    kept.properties.Set(krString(u"Command"), krString(u"return {}"));
    kept.text = krString(u"kept");
    // A non-string return keeps the text and writes one line.
    Deliver<krMenuText>(kept);
    EXPECT_EQ(kept.text.View(), u"kept");
    EXPECT_EQ(rig.console.Count(u"krLuaFunc::OnText: string return value expected"), 1);
}

// Only a colour value is read as a colour, and only a texture value as an image.
TEST_F(LuaFuncTest, ColoursAndImagesComeOnlyFromValuesOfTheirOwnType)
{
    krMenuColorData color = Send<krMenuColor>(u"return color(0.25, 0.5, 0.75, 1)");
    EXPECT_EQ(std::make_tuple(color.colour[0], color.colour[1], color.colour[2]),
              std::make_tuple(0.25f, 0.5f, 0.75f));
    color = Send<krMenuColor>(u"return texture('none.tga')");
    // A texture value is not read as a colour, so the first channel stays at 1.
    EXPECT_EQ(color.colour[0], 1.0f);

    // An odd pointer value marks the texture as unset, so the test can see that a colour value
    // leaves it alone.
    krTexture* const unset = reinterpret_cast<krTexture*>(uintptr_t(16));
    krMenuImageData image{};
    image.properties.Set(krString(u"Command"), krString(u"return color(1, 1, 1, 1)"));
    image.texture = unset;
    Deliver<krMenuImage>(image);
    EXPECT_EQ(image.texture, unset);
    image.properties.Set(krString(u"Command"), krString(u"return texture('none.tga')"));
    Deliver<krMenuImage>(image);
    EXPECT_EQ(image.texture, nullptr) << "a texture value holding none (no video device here)";
}

TEST_F(LuaFuncTest, NoticesRunTheirCallbackWithTheirValues)
{
    krMenuItemValueChangedData changed{};
    // %f takes the changed value and %ls the item's name, which logs Play 0.5.
    changed.properties.Set(krString(u"Callback"), krString(u"Note('%ls', %f)"));
    changed.item = &item;
    changed.value = 0.5f;
    Deliver<krMenuItemValueChanged>(changed);

    krGameMenuItem entry;
    entry.RegisterIntName(krString(u"Second"));
    krMenuItemSelectionChangedData selected{};
    selected.properties.Set(krString(u"Callback"), krString(u"Note('%ls')"));
    selected.item = &item;
    // The selected entry's name, not the item's, fills %ls.
    selected.entry = &entry;
    Deliver<krMenuItemSelectionChanged>(selected);

    krPropertyTable update;
    update.Set(krString(u"Command"), krString(u"Note(%f) Note('%ls')"));
    krGameMenuUpdateData frame{};
    frame.dt = 0.25f;
    // A frame has no item, so %f takes dt, %ls stays as written, and one console line is written.
    frame.properties = &update;
    Deliver<krGameMenuUpdate>(frame);
    EXPECT_EQ(rig.Log(), "Play 0.5|Second|0.25|%ls");
    EXPECT_EQ(rig.console.Count(u"is written as it stands"), 1) << "the frame time is no name";
}

// Entries of a list, from a template panel, one per name, laid out by the offsets.
class LuaFuncItemsTest : public LuaFuncTest
{
protected:
    LuaFuncItemsTest()
    {
        // The template panel sits at 20, 40 and holds a child panel, while the Button file holds
        // no panel.
        files.Put(u"Menu\\Choice.krMenu", "<krPanel><Pos x=\"20\" y=\"40\"/><krPanel/></krPanel>");
        files.Put(u"Menu\\Button.krMenu", "<krTextButton/>");
        list.RegisterIntName(krString(u"List"));
    }
    krMenuItemUpdateItemsData Items(const char16_t* command, std::u16string_view wrap = u"0")
    {
        krMenuItemUpdateItemsData record{};
        record.properties.Set(krString(u"Command"), krString(command));
        record.properties.Set(krString(u"Template"), krString(u"Choice.krMenu"));
        record.properties.Set(krString(u"OffsetX"), krString(u"100"));
        record.properties.Set(krString(u"OffsetY"), krString(u"30"));
        record.properties.Set(krString(u"Offset2Y"), krString(u"30"));
        record.properties.Set(krString(u"Wrap"), krString(wrap));
        record.item = &list;
        // Entries go into the container's children, each with the container as its parent.
        record.list = &container.children;
        record.container = &container;
        Deliver<krMenuItemUpdateItems>(record);
        return record;
    }
    std::vector<std::u16string> EntryNames() const
    {
        std::vector<std::u16string> names;
        for (const auto& entry : container.children)
            names.emplace_back(entry->GetIntName().View());
        return names;
    }

    MemoryFileSystem files;
    krGameMenuItem list;
    krGameMenuItem container;
};

TEST_F(LuaFuncItemsTest, EntriesFollowTheNamesOfATable)
{
    using List = std::vector<std::u16string>;
    // A number becomes its text and a table is skipped.
    Items(u"return {'A', 5, {}, 'B'}");
    ASSERT_EQ(EntryNames(), (List{u"A", u"5", u"B"}));
    const krGameMenuItem& third = *container.children[2];
    // B is the third entry, index 2: x is 20 + 2 x 100 and y is 40 + 2 x 30.
    EXPECT_EQ(std::make_pair(third.x, third.y), std::make_pair(220.0f, 100.0f));
    EXPECT_EQ(third.parent, &container);
    // The inner panel takes the name, the template properties get TextKey B, and the one click
    // function is the list item.
    EXPECT_EQ(third.children[0]->GetIntName().View(), u"B");
    EXPECT_EQ(third.GetTemplateProps()->Get(u"TextKey").GetValue().View(), u"B");
    ASSERT_EQ(static_cast<const krButton&>(third).clickedFuncs.size(), 1u);
    EXPECT_EQ(static_cast<const krButton&>(third).clickedFuncs[0].function, &list);

    Items(u"return {'A', nil, 'B'}");
    // nil ends the table, so only A is made.
    EXPECT_EQ(EntryNames(), List{u"A"});
    Items(u"return {'%ls', 'b', 'c', 'd'}", u"2");
    EXPECT_EQ(EntryNames(), (List{u"List", u"b", u"c", u"d"}));
    // With Wrap 2 and %ls filled by List, index 3 lies in the second column of the second row: x
    // is 20 + 100 and y is 40 + 30 + 30.
    EXPECT_EQ(std::make_pair(container.children[3]->x, container.children[3]->y),
              std::make_pair(120.0f, 100.0f));
    Items(u"return 'A'");
    // A non-table return empties the list.
    EXPECT_TRUE(container.children.empty());
    EXPECT_EQ(rig.console.Count(u"krLuaFunc::OnItems: table return value expected"), 1);
}

TEST_F(LuaFuncItemsTest, ATemplateThatIsNoPanelOrNoFileMakesNoEntries)
{
    krMenuItemUpdateItemsData record = Items(u"return {'A'}");
    record.properties.Set(krString(u"TemplateCommand"), krString(u"return '%ls' == 'A' and 'Button.krMenu'"));
    Deliver<krMenuItemUpdateItems>(record);
    // TemplateCommand picks Button.krMenu for A, which holds no panel, so the A entry made before
    // stays in place.
    EXPECT_EQ(container.children.size(), 1u) << "the entry made before stays";
    record.properties.Set(krString(u"Command"), krString(u"return {'A', 'B'}"));
    Deliver<krMenuItemUpdateItems>(record);
    // For B the command gives false, so B falls back to the Template panel.
    EXPECT_EQ(container.children.size(), 2u) << "B's template is the panel";
    record.properties.Set(krString(u"Command"), krString(u"return {'A', 'B', 'A'}"));
    Deliver<krMenuItemUpdateItems>(record);
    EXPECT_EQ(container.children.size(), 2u);
    // The no-panel line is written once, even though A fails twice.
    EXPECT_EQ(rig.console.Count(u"krLuaFunc::OnItems: Button.krMenu holds no panel"), 1);
}

TEST(RunCommandFunc, RunsItsLineAsItStandsOnEachEvent)
{
    MenuScriptRig rig;
    krMessageReceiver& function = *FindMenuFuncByName(krString(u"krRunCommandFunc"));
    krMenuCallData record{};
    record.properties.Set(krString(u"Command"), krString(u"Note('%ls %d') return 1, 2"));
    const int height = rig.StackHeight();
    krSendMessage<krMenuClicked>(function, record);
    krSendMessage<krMenuActivate>(function, record);
    krSendMessage<krMenuDeactivate>(function, record);
    // No name is filled in and nothing is reported: each event logs the line's text unchanged, and
    // the returned values leave the stack.
    EXPECT_EQ(rig.Log(), "%ls %d|%ls %d|%ls %d");
    EXPECT_EQ(rig.StackHeight(), height);
    EXPECT_EQ(rig.console.Count(u"is written as it stands"), 0);
}

} // namespace luafunctest
