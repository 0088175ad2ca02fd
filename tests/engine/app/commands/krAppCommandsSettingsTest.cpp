/*
 * Checks the settings commands that RegisterAppCommands puts on the Lua host: warning level, debug
 * mode and its code, language, the start-up switches, and the argument checks. Each test runs
 * lines through host.RunUtf8, then reads krAppSettings::Global, the console hub, file debug mode
 * or the engine's key bindings. The fixture resets those around each test. krVariables is not
 * among them, so tests that change a variable put it back themselves.
 */
#include "engine/core/config/krVariables.h"
#include "engine/fonts/krFontSystem.h"
#include "tests/engine/app/commands/krAppCommandsTestFixture.h"
#include "tests/support/krStandInRecorders.h"

namespace
{

using Lines = std::vector<std::u16string>;

TEST_F(AppCommandsTest, WarningLevelsOutsideZeroToTwoBecomeThree)
{
    // Each case pairs a line with the level it must leave in both the settings and the console
    // hub.
    const struct
    {
        const char* line;
        int32_t level;
    } cases[] = {
        {"setwarninglevel(0)", 0},  {"setwarninglevel(2)", 2},   {"setwarninglevel(7)", 3},
        {"setwarninglevel(-1)", 3}, {"setwarninglevel(1.9)", 1}, {"setwarninglevel('2')", 2},
    };
    // 1.9 lands on 1, so the number is cut down rather than rounded, and the text '2' is read as
    // the number 2. 7 and -1 are outside 0 to 2 and become 3.
    for (const auto& c : cases)
    {
        host.RunUtf8(0, c.line);
        EXPECT_EQ(settings.warningLevel, c.level) << c.line;
        // The hub's level follows the setting each time.
        EXPECT_EQ(hub.GetLevel(), c.level) << c.line;
    }
}

TEST_F(AppCommandsTest, OnlyTheUnlockCodeTurnsDebugModeOn)
{
    // The built-in code switches debug mode on both in the settings and in the file layer.
    host.RunUtf8(0, "setdebug(473920618)");
    EXPECT_TRUE(settings.debugMode);
    EXPECT_TRUE(IsFileDebugMode());
    // A wrong code does more than fail: it turns a mode that was on off again.
    host.RunUtf8(0, "setdebug(473920619)");
    EXPECT_FALSE(settings.debugMode);
    EXPECT_FALSE(IsFileDebugMode());

    // The variable replaces the built-in code.
    host.RunUtf8(0, "var('DebugCode', '1234') setdebug(473920618)");
    // Once DebugCode is set, the built-in code no longer unlocks.
    EXPECT_FALSE(settings.debugMode);
    host.RunUtf8(0, "setdebug(1234)");
    EXPECT_TRUE(settings.debugMode);
    // Puts the variable back to the built-in code, because the fixture's reset does not touch
    // krVariables; setting it prints nothing.
    host.RunUtf8(0, "var('DebugCode', '473920618')");
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(AppCommandsTest, SetLanguageActsOnlyInDebugMode)
{
    // This value must survive the setlanguage calls made outside debug mode.
    krVariables.Set(krString(u"Language"), krString(u"Before"));
    host.RunUtf8(0, "setlanguage('German') setlanguage()");
    EXPECT_TRUE(TakeLines().empty()); // outside debug mode the argument is not even read
    EXPECT_TRUE(krVariables.Get(u"Language").GetValue().EqualsW(u"Before"));

    // Set directly rather than through setdebug; the fixture resets it afterwards.
    settings.debugMode = true;
    host.RunUtf8(0, "setlanguage('German')");
    EXPECT_TRUE(krVariables.Get(u"Language").GetValue().EqualsW(u"German"));
    host.RunUtf8(0, "setlanguage()");
    ASSERT_EQ(TakeLines().size(), 2u); // the argument error and the line
}

TEST_F(AppCommandsTest, SwitchesSetTheirValues)
{
    // The UTF-8 bytes C3 A9 in the line must arrive as the single character U+00E9 in the
    // application name.
    host.RunUtf8(0, "setappname('Rally \xC3\xA9') setwindowed() setforcepsm(20) setforcevsm(30.7) "
                    "setmemdebug(1) detectfirstrun()");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_TRUE(settings.applicationName.EqualsW(u"Rally \u00E9"));
    EXPECT_TRUE(settings.windowed);
    EXPECT_EQ(settings.forcePixelShaderModel, 20);
    // 30.7 is stored as 30: the shader model is cut to an integer.
    EXPECT_EQ(settings.forceVertexShaderModel, 30);
    // No "Fonts\\Fonts.krFont" is mounted: nothing is declared, so no default font.
    host.RunUtf8(0, "initfonts()");
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(krFontSystem::Global().GetRegisteredCount(), 0u);
    EXPECT_EQ(krFontSystem::Global().GetDefaultFont(), nullptr);
}

// Every command checks its arguments with the library's checks: a missing or
// wrong one is a script error that names the command, and nothing changes.
TEST_F(AppCommandsTest, WrongArgumentsAreScriptErrors)
{
    // Each case gives a failing line and the library message that must follow the chunk name and
    // line number.
    const struct
    {
        const char* line;
        const char16_t* message;
    } cases[] = {
        {"setappname()", u"bad argument #1 to 'setappname' (string expected, got no value)"},
        {"setwarninglevel('high')", u"bad argument #1 to 'setwarninglevel' (number expected, got string)"},
        {"setdebug()", u"bad argument #1 to 'setdebug' (number expected, got no value)"},
        {"setforcepsm({})", u"bad argument #1 to 'setforcepsm' (number expected, got table)"},
        {"setforcevsm(nil)", u"bad argument #1 to 'setforcevsm' (number expected, got nil)"},
        {"setmemdebug()", u"bad argument #1 to 'setmemdebug' (number expected, got no value)"},
        {"var('a')", u"bad argument #2 to 'var' (string expected, got no value)"},
        {"getvar()", u"bad argument #1 to 'getvar' (string expected, got no value)"},
        {"printvar(true)", u"bad argument #1 to 'printvar' (string expected, got boolean)"},
        {"bind('KRK_A', 'DOWN')", u"bad argument #3 to 'bind' (string expected, got no value)"},
        {"unbind()", u"bad argument #1 to 'unbind' (string expected, got no value)"},
    };
    for (const auto& c : cases)
    {
        host.RunUtf8(0, c.line);
        const Lines lines = TakeLines();
        // Each failing line prints two lines; only the first, the error itself, is checked.
        ASSERT_EQ(lines.size(), 2u) << c.line;
        EXPECT_EQ(lines[0], u"^6[string \"line\"]:1: " + std::u16string(c.message));
    }
    // After every failure the settings keep their reset values: the default name, a pixel shader
    // model of 40, and no key binding added by bind.
    EXPECT_TRUE(settings.applicationName.EqualsW(u"krEngine Application"));
    EXPECT_EQ(settings.forcePixelShaderModel, 40);
    EXPECT_TRUE(krEngine::Global().GetKeyBindings().empty());
}

TEST_F(AppCommandsTest, ASecondRegistrationOfTheSameHostChangesNothing)
{
    // Clears the global, so a re-registration that set it again would show up as a function.
    host.RunUtf8(0, "setappname = nil");
    // Registering again on the same host leaves the cleared global alone.
    RegisterAppCommands(host);
    EXPECT_EQ(GlobalText("setappname"), "nil");
    // The car subsystem's types come with the commands.
    lua_State* state = host.GetState();
    // luaL_getmetatable pushes the named registry entry, or nil if it is absent. Both tables exist
    // because registering the commands created them, and the two pops restore the stack.
    luaL_getmetatable(state, "ruvex.Car");
    luaL_getmetatable(state, "ruvex.Character");
    EXPECT_TRUE(lua_istable(state, -1) && lua_istable(state, -2));
    lua_pop(state, 2);
}

} // namespace
