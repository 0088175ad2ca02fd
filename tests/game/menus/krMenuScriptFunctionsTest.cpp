// The script functions the game adds for its menus, called from script.
#include "game/menus/krMenuScriptFunctions.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/menu/krDialog.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/menu/krPendingPopups.h"
#include "engine/video/krVideo.h"
#include "game/menus/krMenuFlowFunctions.h"
#include "game/menus/krOptionScript.h"
#include "game/menus/krWindowSizeListener.h"
#include "platform/window/WindowConstants.h"
#include "tests/game/menus/krMenuTestInput.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krRecordingAudio.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{

// A host with the menu script functions; Ask runs an expression and gives
// its value as text (a table as its entries joined by commas).
class MenuScript
{
public:
    // The constructor registers the menu script functions on the host, so every expression that
    // Ask or Results runs can call them.
    MenuScript() { RegisterMenuScriptFunctions(host); }

    // Ask runs "return " plus the expression and turns each value it leaves above the old top into
    // text. Several results are joined by "|", so pcall's false and its message read "false|bad
    // argument…". A call that returns nothing reads "", and nil reads "nil".
    std::string Ask(const std::string& expression)
    {
        lua_State* state = host.GetState();
        // The values already on the stack are noted first, so only what this expression returns
        // gets read.
        const int top = lua_gettop(state);
        host.RunUtf8(LUA_MULTRET, ("return " + expression).c_str());
        std::string text;
        for (int i = top + 1; i <= lua_gettop(state); ++i)
        {
            if (i > top + 1) text += "|";
            text += Text(state, i);
        }
        // Dropping the results puts the stack back where it was, so repeated calls on the same
        // host do not pile up values.
        lua_settop(state, top);
        return text;
    }
    // Results counts what a call returns instead of reading it, so tests can check that a function
    // returns nothing (0).
    int Results(const std::string& call)
    {
        lua_State* state = host.GetState();
        const int top = lua_gettop(state);
        host.RunUtf8(LUA_MULTRET, ("return " + call).c_str());
        const int results = lua_gettop(state) - top;
        lua_settop(state, top);
        return results;
    }

    // The host is public so tests can also run plain statements on it with RunUtf8 and Runf.
    krLuaHost host{size_t(8) << 20};

private:
    // Booleans are checked first because lua_isstring is false for them and they would otherwise
    // read "nil". Numbers count as strings for lua_isstring, so 1 reads "1". Tables are read as an
    // array from index 1 and shown in braces, for example "{1024x768,800x480}".
    static std::string Text(lua_State* state, int index)
    {
        if (lua_isboolean(state, index)) return lua_toboolean(state, index) ? "true" : "false";
        if (!lua_istable(state, index))
        {
            size_t length = 0;
            const char* text = luaL_tolstring_or_null(state, index, &length);
            return text != nullptr ? std::string(text, length) : "nil";
        }
        std::string joined;
        // The reading stops at the first nil, so an array with a hole shows only the entries
        // before it.
        for (int n = 1;; ++n)
        {
            lua_rawgeti(state, index, n);
            if (lua_isnil(state, -1))
            {
                lua_pop(state, 1);
                break;
            }
            if (n > 1) joined += ",";
            joined += lua_tostring(state, -1);
            lua_pop(state, 1);
        }
        return "{" + joined + "}";
    }
    // This returns null for anything Lua cannot give as text, and Text shows that as "nil".
    static const char* luaL_tolstring_or_null(lua_State* state, int index, size_t* length)
    {
        return lua_isstring(state, index) ? lua_tolstring(state, index, length) : nullptr;
    }
};

// Key names match regardless of case, so 'krk_escape' gives 1. An unknown name comes back
// unchanged, even one of 1 MiB. A code is cut to an integer, so 1.9 names key 1, and a code with
// no name comes back as its number. getkeyname reaches MenuTestInput, whose names are "Key" plus
// the code, so Escape gives "Key1".
TEST(MenuScriptFunctions, KeyCodesAndNamesGoBothWaysAndUnknownOnesComeBack)
{
    // The test input is declared before the script, so it stays the engine's input for every call
    // and is put back when the test ends.
    MenuTestInput input;
    MenuScript script;
    const std::string longText(size_t(1) << 20, 'k');
    // Runf splices the text into the statement, which works here only because the text is all 'k'
    // and has no quote in it.
    script.host.Runf(0, "long = '%s'", longText.c_str());
    const std::pair<const char*, std::string> cases[] = {
        {"getkeycode('KRK_ESCAPE')", "1"},
        {"getkeycode('krk_escape')", "1"},
        {"getkeycode('NoKey')", "NoKey"},
        {"getkeycode(long) == long", "true"},
        {"getkeycodestring(1)", "KRK_ESCAPE"},
        {"getkeycodestring(1.9)", "KRK_ESCAPE"},
        {"getkeycodestring(99999)", "99999"},
        {"getkeyname('KRK_ESCAPE')", "Key1"},
        {"getkeyname('krk_Escape')", "Key1"},
        {"getkeyname('NoKey')", "NoKey"},
        {"pcall(getkeycode)", "false|bad argument #1 to 'getkeycode' (string expected, got no value)"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(script.Ask(expression), expected) << expression;
}

// Codes 16, 30 and 240 are pressed. For (1,100) the lowest pressed code is 16, so the answer is
// KRK_Q. For (17,100) it is 30, so KRK_A. For (31,255) it is 240, which has no name, so "240". The
// cases (16,16) and (100,1) give nothing, even though 16 is pressed. Huge or NaN bounds are
// narrowed to the real codes and still find 16.
TEST(MenuScriptFunctions, CheckInputNamesTheLowestPressedKeyOfTheRange)
{
    MenuTestInput input;
    MenuScript script;
    // Code 240 must have no name, or the case that expects the number text would test nothing.
    ASSERT_FALSE(krInput::FindKeyName(240)) << "a code the table does not name";
    input.pressed = {30, 16, 240};
    const std::pair<const char*, std::string> cases[] = {
        {"check_input(1, 100)", "KRK_Q"},
        {"check_input(17, 100)", "KRK_A"},
        {"check_input(31, 255)", "240"},
        {"check_input(16, 16)", ""},
        {"check_input(100, 1)", ""},
        {"check_input(-2^31, 2^31 - 1)", "KRK_Q"}, // cut to the codes there are
        {"check_input(0/0, 1/0)", "KRK_Q"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(script.Ask(expression), expected) << expression;
}

TEST(MenuScriptFunctions, JoystickNamesStayText)
{
    MenuTestInput input;
    MenuScript script;
    // With no joysticks the function returns nothing, but the named global is still a table,
    // empty.
    EXPECT_EQ(script.Results("update_joysticks_data('pads')"), 0);
    EXPECT_EQ(script.Ask("#pads"), "0") << "no joysticks: an empty table";

    // The names hold quotes, "]]", a piece of Lua source, a newline and 4096 characters. Each must
    // come back exactly as given, which holds only if names reach the script as values and not as
    // source text.
    const std::vector<std::string> names = {"it's", "a]]b", "x'; os = nil; y = '", "one\ntwo",
                                            std::string(4096, 'n')};
    for (const std::string& name : names)
        input.joysticks.push_back(krString::FromUtf8(name.c_str()));
    script.Ask("update_joysticks_data('pads')");
    ASSERT_EQ(script.Ask("#pads"), std::to_string(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string record = "pads[" + std::to_string(i + 1) + "]";
        EXPECT_EQ(script.Ask(record + ".name"), names[i]);
        EXPECT_EQ(script.Ask(record + ".connected"), "true");
        // "" here means productID is an empty string, because a missing field would read "nil"
        // through Ask.
        EXPECT_EQ(script.Ask(record + ".productID"), "");
    }
    // Had the third name run as source, it would have assigned y.
    EXPECT_EQ(script.Ask("type(y)"), "nil");
}

// Pads answers true for any pad it is asked about and records the pad. Only 0 and 3 are asked, so
// 4, -1 and 2^40 get false without reaching the device. 2^40 has zero in its low 32 bits, so
// narrowing it before the range check would have asked about pad 0 and answered true.
TEST(MenuScriptFunctions, OnlyPadsZeroToThreeCanBeConnected)
{
    class Pads final : public HeldKeysInput
    {
    public:
        bool IsPadConnected(int32_t pad) override
        {
            asked.insert(pad);
            return true;
        }
        std::set<int32_t> asked;
    };
    Pads pads;
    // The previous input is put back by hand at the end. The checks are EXPECTs, not ASSERTs, so
    // that line runs even when a check fails.
    krInput* const previous = krEngine::Global().ReplaceInput(&pads);
    MenuScript script;
    const std::pair<const char*, const char*> cases[] = {
        {"isxboxcontroller_connected(0)", "true"},     {"isxboxcontroller_connected(3)", "true"},
        {"isxboxcontroller_connected(4)", "false"},    {"isxboxcontroller_connected(-1)", "false"},
        {"isxboxcontroller_connected(2^40)", "false"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(script.Ask(expression), expected) << expression;
    EXPECT_EQ(pads.asked, (std::set<int32_t>{0, 3}));
    krEngine::Global().ReplaceInput(previous);
}

// 1024x768 is given twice with different third fields and is listed once, at its first place.
// 640x400 and 1024x576 are not offered. The rest keep their order.
TEST(MenuScriptFunctions, VideoModesListEachSelectableSizeOnceWithoutGaps)
{
    MenuTestVideo video;
    krEngine::Global().GetVideo()->DisplayModes = {{640, 400, 32},  {1024, 768, 60}, {800, 480, 32},
                                                   {1024, 576, 32}, {1024, 768, 75}, {720, 576, 32},
                                                   {800, 600, 32}};
    MenuScript script;
    // Setting the global to a string first shows that getvideomodes replaces it with the same
    // table it returns.
    script.host.RunUtf8(0, "videomodes = 'old'");
    EXPECT_EQ(script.Ask("getvideomodes()"), "{1024x768,800x480,720x576,800x600}");
    EXPECT_EQ(script.Ask("videomodes"), "{1024x768,800x480,720x576,800x600}");
}

// popup splits its text at the first space into a menu name and a popup name. "Main Options extra"
// gives Main and "Options extra". Text with no space, such as 10240 'p's, is all menu name. Both
// '' and ' ' give an empty menu name. The list is global, so the test clears it before and after.
TEST(MenuScriptFunctions, APopupWaitsForItsMenuOnce)
{
    MenuScript script;
    ClearPendingPopups();
    const std::string longText(10240, 'p');
    script.host.Runf(0, "popup('%s')", longText.c_str());
    script.host.RunUtf8(0, "popup('Main Options extra') popup('Solo') popup('') popup(' ')");
    const std::vector<krPendingPopup>& list = PendingPopupList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].menu.Length(), 10240);
    EXPECT_TRUE(list[0].popup.IsEmpty());
    EXPECT_EQ(list[1].menu.View(), u"Main");
    EXPECT_EQ(list[1].popup.View(), u"Options extra");
    EXPECT_EQ(list[2].menu.View(), u"Solo");
    EXPECT_TRUE(list[3].menu.IsEmpty());
    EXPECT_TRUE(list[4].menu.IsEmpty() && list[4].popup.IsEmpty());

    // Taking matches the menu name regardless of case ("MAIN" finds "Main") and removes the entry,
    // so a second take finds nothing.
    EXPECT_EQ(TakePendingPopup(krString(u"MAIN")).value_or(krString()).View(), u"Options extra");
    EXPECT_FALSE(TakePendingPopup(krString(u"Main"))) << "taken once";
    ClearPendingPopups();
}

// HeardNames records each temporary sound's file and volume instead of playing it.
class HeardNames final : public krRecordingAudio
{
public:
    using krRecordingAudio::PlayTempSound;
    void PlayTempSound(const krString& file, float volume, krSoundEvent*) override
    {
        heard.emplace_back(file.View());
        volumes.push_back(volume);
    }
    std::vector<std::u16string> heard;
    std::vector<float> volumes;
};

TEST(MenuScriptFunctions, PlaySoundPlaysOneOfTheMatchingFiles)
{
    auto owned = std::make_unique<HeardNames>();
    HeardNames& audio = *owned;
    // The engine takes ownership of the audio device. The reference stays usable only until
    // ReleaseDevices at the end of the test.
    krEngine::Global().Init(nullptr, std::move(owned), krEngine::Global().GetInput());
    MemoryFileSystem files;
    for (const char16_t* name : {u"Sounds\\Click1.wav", u"Sounds\\Click2.wav", u"Sounds\\Click3.wav"})
        files.Put(name, "RIFF");
    MenuScript script;
    // The C++ literal "\\\\" becomes "\\" in the Lua source, which Lua reads as one backslash:
    // Sounds\Click*.wav. Across 60 calls, each of the three matches is expected to be heard, and
    // nothing else.
    script.host.RunUtf8(0, "for i = 1, 60 do playsound('Sounds\\\\Click*.wav') end");
    EXPECT_EQ(
        std::set<std::u16string>(audio.heard.begin(), audio.heard.end()),
        (std::set<std::u16string>{u"Sounds\\Click1.wav", u"Sounds\\Click2.wav", u"Sounds\\Click3.wav"}));
    audio.heard.clear();
    script.host.RunUtf8(
        0, "playsound('Sounds\\\\Missing.wav') playsound('..\\\\*') playsound('a\\\\..\\\\b.wav')");
    EXPECT_EQ(audio.heard, (std::vector<std::u16string>{u"Sounds\\Missing.wav"}))
        << "no match plays the name; a parent folder plays nothing";
    krEngine::Global().ReleaseDevices();
}

TEST(MenuScriptFunctions, TheMotionRemoteTableAndTheLoadersAnswerConstants)
{
    // The counter is static so the captureless lambda can reach it.
    static int hudLoads = 0;
    SetRacingHudFunctionsLoader([] { ++hudLoads; });
    MenuScript script;
    // The wii_input functions give fixed answers whatever the arguments.
    EXPECT_EQ(script.Ask("wii_input.connected()"), "true");
    EXPECT_EQ(script.Ask("wii_input.connected(1, 'x', {})"), "true");
    EXPECT_EQ(script.Ask("wii_input.all_connected()"), "true");
    EXPECT_EQ(script.Ask("wii_input.check_nunchuk()"), "true");
    EXPECT_EQ(script.Ask("wii_input.is_cursor_outside_screen()"), "false");
    EXPECT_EQ(script.Results("wii_input.set_required(true)"), 0);
    EXPECT_EQ(script.Results("loadracinghudfunctions()"), 0);
    EXPECT_EQ(hudLoads, 1);
    // The loader is global, so it is cleared for later tests.
    SetRacingHudFunctionsLoader(nullptr);
}

TEST(MenuScriptFunctions, TheFlowPrototypesAreMadeOnceAndExitEndsTheLoop)
{
    MenuScript script;
    krMessageReceiver* exit = FindMenuFuncByName(krString(u"krExitFunc"));
    ASSERT_NE(exit, nullptr);
    EXPECT_NE(FindMenuFuncByName(krString(u"krContinueFunc")), nullptr);
    EXPECT_NE(FindMenuFuncByName(krString(u"krShowMenu")), nullptr);
    // Registering a second time finds the existing prototype instead of making a new one, so
    // krExitFunc keeps the same address.
    MenuScript again;
    EXPECT_EQ(FindMenuFuncByName(krString(u"krExitFunc")), exit);
    // The engine is set running first, so the exit click's effect can be seen.
    krEngine::Global().SetRunning(true);
    krMenuCallData click;
    krSendMessage<krMenuClicked>(*exit, click);
    EXPECT_FALSE(krEngine::Global().IsRunning());
}

// With no current menu, menurefresh does nothing and printmenustack prints nothing. With dialogs
// A, B, Panel and C stacked, refresh makes a new enabled menu whose stack has only A, B and C, in
// that order. The panel is dropped, and each file name gains the "Menu\" folder.
TEST(MenuScriptFunctions, MenuRefreshRebuildsTheDialogsInTheirOrder)
{
    MenuTestVideo video;
    MemoryFileSystem files;
    for (const char16_t* name : {u"Menu\\A.krMenu", u"Menu\\B.krMenu", u"Menu\\C.krMenu"})
        files.Put(name, "<krDialog><Pos x=\"0\" y=\"0\"/></krDialog>");
    files.Put(u"Menu\\Panel.krMenu", "<krPanel/>");
    MenuScript script;
    ConsoleCapture console;
    script.host.RunUtf8(0, "menurefresh() printmenustack()");
    EXPECT_TRUE(console.Lines().empty()) << "no menu: nothing";

    // This is a reference to the app's global menu slot, so assigning to it changes what
    // menurefresh sees. It is reset at the end.
    std::unique_ptr<krMenu>& current = krAppSettings::Global().currentMenu;
    current = std::make_unique<krMenu>(krString(u"A.krMenu"), true, false);
    current->PushDialog(PreloadMenuFile(krString(u"B.krMenu"), true, nullptr));
    current->PushDialog(PreloadMenuFile(krString(u"Panel.krMenu"), true, nullptr));
    current->PushDialog(PreloadMenuFile(krString(u"C.krMenu"), true, nullptr));
    const krMenu* old = current.get();
    script.host.RunUtf8(0, "menurefresh()");
    ASSERT_NE(current.get(), old);
    EXPECT_TRUE(current->enabled);
    ASSERT_EQ(current->stack.size(), 3u);
    std::vector<std::u16string> rebuilt;
    for (const krGameMenuItem* element : current->stack)
        rebuilt.emplace_back(static_cast<const krDialog*>(element)->fileName.View());
    EXPECT_EQ(rebuilt,
              (std::vector<std::u16string>{u"Menu\\A.krMenu", u"Menu\\B.krMenu", u"Menu\\C.krMenu"}));

    current->PushDialog(PreloadMenuFile(krString(u"Panel.krMenu"), true, nullptr));
    const size_t before = console.Lines().size();
    script.host.RunUtf8(0, "printmenustack()");
    // Only the lines printed after the count taken above are compared.
    const std::vector<std::u16string> printed(console.Lines().begin() + ptrdiff_t(before),
                                              console.Lines().end());
    EXPECT_EQ(printed, (std::vector<std::u16string>{u"Menu\\A.krMenu", u"Menu\\B.krMenu", u"Menu\\C.krMenu",
                                                    u"Unknown element krPanel"}));
    current.reset();
}

} // namespace

namespace
{

// The listener takes only size messages. A restored 640x480 is stored as "640x480@32". A maximized
// 10x300 is stored with its width raised to 16. A minimized window, a zero or negative size, and
// NewLighting "1" each leave the variable as it was. Every message logs its receipt and size once,
// and the handler returns 0.
TEST(krWindowSizeListener, AWindowSizeBecomesTheVideoModeUnlessNothingChanged)
{
    SavedVariables saved;
    struct Case
    {
        uintptr_t kind;
        int32_t width, height;
        const char16_t* newLighting;
        const char16_t* stored;
    };
    const Case cases[] = {
        {os::kSizeRestored, 640, 480, u"0", u"640x480@32"}, {os::kSizeMaximized, 10, 300, u"0", u"16x300@32"},
        {os::kSizeMinimized, 640, 480, u"0", u"old"},       {os::kSizeRestored, 0, 0, u"0", u"old"},
        {os::kSizeRestored, -5, 200, u"0", u"old"},         {os::kSizeRestored, 640, 480, u"1", u"old"},
    };
    krWindowSizeListener listener;
    EXPECT_EQ(listener.GetMessageIds(), (std::vector<uint32_t>{os::kMsgSize}));
    for (const Case& c : cases)
    {
        // VideoMode is reset to "old" for each case, so a refused size shows as "old".
        krVariables.Set(krString(u"VideoMode"), krString(u"old"));
        krVariables.Set(krString(u"NewLighting"), krString(c.newLighting));
        // Capturing per case keeps each case's log counts apart.
        ConsoleCapture console;
        EXPECT_EQ(listener.OnWindowMessage(nullptr, os::kMsgSize, c.kind, os::PackPoint(c.width, c.height)),
                  0);
        // "&c - cases" gives the case's index, which names the failing case.
        EXPECT_EQ(krVariables.Get(u"VideoMode").GetValue().View(), c.stored) << &c - cases;
        EXPECT_EQ(console.Count(u"Received WM_SIZE"), 1);
        EXPECT_EQ(console.Count(krString::Format(u"WindowSize = %d, %d", c.width, c.height).View()), 1);
    }

    // The size the device already has, as after re-creating it: nothing again.
    MenuTestVideo video;
    krVideo& device = *krEngine::Global().GetVideo();
    // The size sent equals the device's current size, so nothing is stored.
    device.Width = 800;
    device.Height = 600;
    krVariables.Set(krString(u"NewLighting"), krString(u"0"));
    krVariables.Set(krString(u"VideoMode"), krString(u"old"));
    listener.OnWindowMessage(nullptr, os::kMsgSize, os::kSizeRestored, os::PackPoint(800, 600));
    EXPECT_EQ(krVariables.Get(u"VideoMode").GetValue().View(), u"old");
}

} // namespace
