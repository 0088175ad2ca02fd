/*
 * Checks the engine's key name tables: the size of the name table, how many names fall in each
 * code range, the reverse table from codes to names, spot checks of names against codes, gaps
 * between ranges, and lookup that ignores case. The fixture's Code and Name helpers turn the empty
 * results of krInput::FindKeyCode and FindKeyName into -1 and "(none)", so each check is a single
 * comparison. CountCodes scans KeyNameTable for codes inside a closed range.
 */
#include "engine/devices/input/krKeyNames.h"
#include "engine/devices/input/krInput.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

class KeyNamesTest : public ::testing::Test
{
protected:
    static int32_t Code(const char16_t* name)
    {
        const std::optional<int32_t> code = krInput::FindKeyCode(krString(name));
        return code ? *code : -1;
    }
    static std::u16string Name(int32_t code)
    {
        const std::optional<krString> name = krInput::FindKeyName(code);
        return name ? std::u16string(name->View()) : u"(none)";
    }

    // Names whose codes lie in [first, last].
    static int CountCodes(int32_t first, int32_t last)
    {
        int count = 0;
        for (const auto& [name, code] : KeyNameTable())
            if (code >= first && code <= last) ++count;
        return count;
    }
};

TEST_F(KeyNamesTest, EveryGroupHasItsNumberOfNames)
{
    EXPECT_EQ(KeyNameTable().size(), size_t(kKeyNameCount));
    // Each group is a closed code range with the number of names in it. The all-pads range adds up
    // as 15 buttons for each of 4 pads, making 60, plus the 20 analogue names shared by pads 0 and
    // 1 and 10 each for pads 2 and 3, for 100 in all.
    const struct
    {
        const char* group;
        int32_t first, last;
        int count;
    } groups[] = {
        {"keyboard", 1, 237, 144},
        {"mouse", 256, 269, 14},
        {"Wii remotes", 1000, 1412, 65},
        {"pad buttons", 100000, 100014, 15},
        {"pad analogue of pads 0 and 1", 100100, 100109, 20},
        {"pad analogue of pad 2", 100200, 100209, 10},
        {"pad analogue of pad 3", 100300, 100309, 10},
        {"all pad names", 100000, 103014, 100},
        {"joystick axes", 200000, 200025, 26},
        {"joystick buttons", 200100, 200131, 32},
        {"motion controllers", 300000, 302201, 26},
        {"Android keys", 400000, 400110, 111},
        {"Android virtual keys", 401000, 401074, 40},
    };
    for (const auto& g : groups)
        EXPECT_EQ(CountCodes(g.first, g.last), g.count) << g.group;

    // Only the analogue codes of the first two pads are shared: the code table
    // names them after pad 0.
    EXPECT_EQ(KeyCodeTable().size(), size_t(kKeyNameCount - 10));
    EXPECT_EQ(Name(100100), u"KRK_XBOX0_LTHUMB_LEFT");
    EXPECT_EQ(Name(100109), u"KRK_XBOX0_RIGHTTRIGGER");
    // Looking up pad 1's name still finds the code it shares with pad 0.
    EXPECT_EQ(Code(u"KRK_XBOX1_LTHUMB_LEFT"), 100100);
    // Every name's code names it back, but for pad 1's analogue names.
    for (const auto& [name, code] : KeyNameTable())
    {
        if (name.StartsWithW(u"KRK_XBOX1_") && code >= 100100) continue;
        EXPECT_TRUE(KeyCodeTable().at(code).Equals(name)) << name.ToUtf8();
    }
}

TEST_F(KeyNamesTest, TheTablesHaveGaps)
{
    // 84 lies inside the keyboard range but has no name, 1500 lies past the Wii codes, and 200132
    // is one past the last joystick button. The first code of the table and the last still
    // resolve.
    EXPECT_EQ(Name(84), u"(none)");
    EXPECT_EQ(Name(1500), u"(none)");
    EXPECT_EQ(Name(-1), u"(none)");
    EXPECT_EQ(Name(200132), u"(none)");
    EXPECT_EQ(Name(1), u"KRK_ESCAPE");
    EXPECT_EQ(Name(401074), u"KRK_ANDROID_VKB_DOWN");
}

TEST_F(KeyNamesTest, SpotChecksOfEachGroup)
{
    const struct
    {
        const char16_t* name;
        int32_t code;
    } keys[] = {
        {u"KRK_ESCAPE", 1},
        {u"KRK_0", 11},
        {u"KRK_TILDE", 0x29},
        {u"KRK_DECIMAL", 83},
        {u"KRK_OEM_102", 86},
        {u"KRK_F13", 100},
        {u"KRK_ENTER", 156},
        {u"KRK_UP", 200},
        {u"KRK_DOWN", 208},
        {u"KRK_MEDIASELECT", 237},
        {u"KRK_MOUSE0", 256},
        {u"KRK_MOUSE7", 263},
        {u"KRK_MOUSELEFT", 264},
        {u"KRK_MOUSEWHEELDOWN", 269},
        {u"KRK_WII0_LEFT", 1000},
        {u"KRK_WII2_HOME", 1206},
        {u"KRK_WII3_C", 1312},
        {u"KRK_WII_LEFT", 1400},
        {u"KRK_WII_C", 1412},
        {u"KRK_XBOX0_DPAD_UP", 100000},
        {u"KRK_XBOX1_BIGBUTTON", 101010},
        {u"KRK_XBOX3_Y", 103014},
        {u"KRK_XBOX0_LTHUMB_LEFT", 100100},
        {u"KRK_XBOX1_LTHUMB_LEFT", 100100},
        {u"KRK_XBOX1_RIGHTTRIGGER", 100109},
        {u"KRK_XBOX2_LEFTTRIGGER", 100208},
        {u"KRK_XBOX3_RTHUMB_DOWN", 100307},
        {u"KRK_JOY_POSX_POS", 200000},
        {u"KRK_JOY_SLIDER1_NEG", 200015},
        {u"KRK_JOY_POV_UP", 200016},
        {u"KRK_JOY_VELZ_NEG", 200025},
        {u"KRK_JOY_BUTTON0", 200100},
        {u"KRK_JOY_BUTTON31", 200131},
        {u"KRK_SIXENSEL_BUMPER", 300000},
        {u"KRK_SIXENSEL_START", 300006},
        {u"KRK_SIXENSEL_TRIGGER", 300100},
        {u"KRK_SIXENSEL_THUMB_DOWN", 300104},
        {u"KRK_SIXENSER_JOYSTICK", 301001},
        {u"KRK_SIXENSER_THUMB_LEFT", 301101},
        {u"KRK_SIXENSE_ROTATION_LEFT", 302200},
        {u"KRK_SIXENSE_ROTATION_RIGHT", 302201},
        {u"KRK_ANDROID_UNKNOWN", 400000},
        {u"KRK_ANDROID_0", 400007},
        {u"KRK_ANDROID_A", 400029},
        {u"KRK_ANDROID_DEL", 400067},
        {u"KRK_ANDROID_BUTTON_MODE", 400110},
        {u"KRK_ANDROID_VKTL", 401000},
        {u"KRK_ANDROID_VKTL_LEFT", 401001},
        {u"KRK_ANDROID_VKBR_UP", 401023},
        {u"KRK_ANDROID_VKB_DOWN", 401074},
    };
    // Every name in the list resolves to its code, and the left-thumb names of pad 0 and pad 1
    // both give 100100.
    for (const auto& k : keys)
        EXPECT_EQ(Code(k.name), k.code) << krString(k.name).ToUtf8();
}

TEST_F(KeyNamesTest, NamesAreFoundWhateverTheirCase)
{
    // Lookup ignores case, but the name must match whole: an unknown F key, a fifth pad or a name
    // without the KRK_ prefix finds nothing.
    EXPECT_EQ(Code(u"krk_escape"), 1);
    EXPECT_EQ(Code(u"krk_f1"), 59);
    EXPECT_EQ(Code(u"Krk_Xbox0_A"), 100011);
    EXPECT_EQ(Code(u"KRK_F16"), -1);
    EXPECT_EQ(Code(u"KRK_XBOX4_A"), -1);
    EXPECT_EQ(Code(u"F1"), -1);
    EXPECT_EQ(Code(u""), -1);
}

} // namespace
