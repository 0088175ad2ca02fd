/*
 * Tests how the Lua host runs single lines and calls. It covers print's joining of arguments, the
 * report of a failing line, and the several ways to hand in a line. It also covers reuse of
 * compiled short lines, results left on the stack, and missing globals. The remaining tests check
 * the set of open libraries and the hooks the engine uses to run queued lines, set time globals
 * and call OnUpdate. Results are read back through the fixture's GlobalText and TakeLines.
 */
#include "engine/runtime/krEngine.h"
#include "tests/engine/app/lua/krLuaHostTestFixture.h"

#include <string>

namespace
{

using Lines = std::vector<std::u16string>;

TEST_F(LuaHostTest, PrintJoinsTheTextsOfItsArgumentsWithTabs)
{
    // print with no arguments gives an empty line; otherwise each value goes through tostring and
    // the results are joined with tabs.
    host.RunUtf8(0, "print() print(1, nil, true) print('caf\xC3\xA9', 2.5)");
    EXPECT_EQ(TakeLines(), (Lines{u"", u"1\tnil\ttrue", u"caf\u00E9\t2.5"}));

    // Replacing tostring with a function that returns a table makes print fail. The failure is
    // reported in the usual form for a failing line: the message, then the line.
    host.RunUtf8(0, "tostring = function() return {} end print(1)");
    EXPECT_EQ(TakeLines(), (Lines{u"^6[string \"line\"]:1: 'tostring' must return a string to 'print'",
                                  u"tostring = function() return {} end print(1)"}));
}

TEST_F(LuaHostTest, AFailingLinePrintsTheMessageInScriptColourThenTheLine)
{
    const struct
    {
        const char* line;
        const char16_t* message;
    } cases[] = {
        {"x = = 1", u"^6[string \"line\"]:1: unexpected symbol near '='"},
        {"error('boom')", u"^6[string \"line\"]:1: boom"},
        {"nosuch()", u"^6[string \"line\"]:1: attempt to call global 'nosuch' (a nil value)"},
        {"error(42, 0)", u"^642"},
        {"error({})", u"^6(error object is a table value)"},
        {"error('%d %s %ls')", u"^6[string \"line\"]:1: %d %s %ls"},
    };
    // Each failing line gives exactly two lines, the ^6 message and then the line as run, and it
    // leaves the Lua stack empty. Error values are shown as follows: error(42, 0) gives 42 with no
    // position, a table error is shown as a note of its type, and format specifiers in a message
    // are printed literally.
    for (const auto& c : cases)
    {
        host.RunUtf8(0, c.line);
        EXPECT_EQ(TakeLines(), (Lines{c.message, krString::FromUtf8(c.line).CStr()}));
        EXPECT_EQ(lua_gettop(host.GetState()), 0);
    }
}

TEST_F(LuaHostTest, AllLineFormsRunTheSameWay)
{
    host.RunString(0, krString(u"a = 'wide \u00E9'"));
    host.RunUtf8(0, "b = 'narrow'");
    const char counted[] = "c = 3 -- the rest is not part of the line";
    // Only the first 5 bytes, "c = 3", are run, so the comment after them is never compiled.
    host.RunBuffer(0, counted, 5);
    // Runf formats the line first: d = 2 + 0.500000 .. 'x'. Lua then concatenates 2.5 with "x",
    // giving "2.5x".
    host.Runf(0, "d = %d + %f .. %s", 2, 0.5, "'x'");
    EXPECT_EQ(GlobalText("a"), "wide \xC3\xA9");
    EXPECT_EQ(GlobalText("b"), "narrow");
    EXPECT_EQ(GlobalText("c"), "3");
    EXPECT_EQ(GlobalText("d"), "2.5x");
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(LuaHostTest, ALineRunAgainActsAgainOnTheGlobalsOfItsTime)
{
    // Short lines are kept compiled; running one again must be as running it anew.
    host.RunUtf8(0, "n = 0 function step() n = n + 1 end");
    for (int i = 0; i < 3; ++i)
        host.RunUtf8(0, "step()");
    EXPECT_EQ(GlobalText("n"), "3");
    // The redefinition must take effect, so running "step()" again uses the new step: 3 * 10 gives
    // 30.
    host.RunUtf8(0, "function step() n = n * 10 end");
    host.RunUtf8(0, "step()");
    EXPECT_EQ(GlobalText("n"), "30");
    host.RunUtf8(0, "n = nil");
    for (int i = 0; i < 2; ++i)
        host.RunUtf8(0, "x = = 1");
    // Each of the two runs prints a message and an echo, so 2 × 2 = 4 lines.
    EXPECT_EQ(TakeLines().size(), 4u) << "a line that does not compile fails every time";
    // More distinct lines than are kept, then the first again.
    for (int i = 0; i < 1000; ++i)
        host.Runf(0, "v = %d", i);
    EXPECT_EQ(GlobalText("v"), "999");
    host.Runf(0, "v = %d", 0);
    EXPECT_EQ(GlobalText("v"), "0");
    EXPECT_EQ(lua_gettop(host.GetState()), 0);
}

TEST_F(LuaHostTest, AFailingFormattedLineIsPrintedAsItStands)
{
    // The % in the formatted result must come out unchanged in both the message and the echo,
    // showing that neither is treated as a format again.
    host.Runf(0, "error('%s')", "100%");
    EXPECT_EQ(TakeLines(), (Lines{u"^6[string \"line\"]:1: 100%", u"error('100%')"}));
}

TEST_F(LuaHostTest, LinesOfAnyLengthRunWhole)
{
    // A line of 300000 characters must run whole, and when it fails it must be echoed whole.
    const std::string text(300000, 'a');
    host.RunString(0, krString::FromUtf8(("s = '" + text + "'").c_str()));
    EXPECT_EQ(GlobalText("s"), text);

    const std::string failing = "error('" + text + "')";
    host.RunUtf8(0, failing.c_str());
    const Lines lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], krString::FromUtf8(failing.c_str()).View());
}

TEST_F(LuaHostTest, ResultsOfLinesAndCallsStayOnTheStack)
{
    lua_State* state = host.GetState();
    // The first argument is the number of results kept on the stack. With 2, the values 3 and 4
    // stay, and the definition of Pair persists.
    host.RunUtf8(2, "function Pair() return 1, 'two' end return 3, 4");
    ASSERT_EQ(lua_gettop(state), 2);
    EXPECT_EQ(lua_tonumber(state, -2), 3);
    lua_settop(state, 0);

    // CallGlobal keeps 2 results, so "two" ends up on top.
    host.CallGlobal(2, "Pair");
    ASSERT_EQ(lua_gettop(state), 2);
    EXPECT_STREQ(lua_tostring(state, -1), "two");
    lua_settop(state, 0);

    lua_getglobal(state, "Pair");
    // Call takes the argument count and then the result count; Pair's first result, 1, is kept.
    EXPECT_TRUE(host.Call(0, 1));
    EXPECT_EQ(lua_tonumber(state, -1), 1);
    lua_settop(state, 0);

    lua_getglobal(state, "error");
    lua_pushstring(state, "failed call");
    // A failed Call returns false, leaves the stack empty and prints the error in script colour.
    EXPECT_FALSE(host.Call(1, 0));
    EXPECT_EQ(lua_gettop(state), 0);
    EXPECT_EQ(TakeLines(), Lines{u"^6failed call"});
}

TEST_F(LuaHostTest, CallingAMissingGlobalIsAScriptErrorEvenUnderAStrictGlobalTable)
{
    // Unless the call is to be made only when the script defines the global.
    host.CallGlobalIfDefined("LuaMain");
    EXPECT_EQ(TakeLines(), Lines{});
    host.RunUtf8(0, "function Defined() print('called') end");
    host.CallGlobalIfDefined("Defined");
    EXPECT_EQ(TakeLines(), Lines{u"called"});
    host.CallGlobal(0, "LuaMain");
    host.RunUtf8(0, "setmetatable(_G, {__index = function(_, name) error('undefined ' .. name, 2) end})");
    // The first line came from calling the undefined LuaMain. With an __index that raises an
    // error, even looking up GameInit fails, and that error is printed too.
    host.CallGlobal(0, "GameInit");
    const Lines lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"^6attempt to call a nil value");
    EXPECT_EQ(lines[1].substr(0, 2), u"^6");
    EXPECT_NE(lines[1].find(u"undefined GameInit"), std::u16string::npos);
    EXPECT_EQ(lua_gettop(host.GetState()), 0);
}

TEST_F(LuaHostTest, OnlyTheBaseTableMathAndStringLibrariesAreOpen)
{
    // io, os, package, debug and require are absent. win32() returns true, while wii() and xbox()
    // return false.
    host.RunUtf8(0, "print(type(io), type(os), type(package), type(debug), type(require))"
                    "print(type(coroutine), type(table), type(math), type(string))"
                    "print(win32(), wii(), xbox())");
    EXPECT_EQ(TakeLines(),
              (Lines{u"nil\tnil\tnil\tnil\tnil", u"table\ttable\ttable\ttable", u"true\tfalse\tfalse"}));
}

TEST_F(LuaHostTest, TheEngineRunsItsQueuedLinesThroughTheHost)
{
    // The host serves as the engine's script runner. Each line runs as it is given, so the second
    // line sees the value the first one set.
    krEngineScriptRunner& runner = host;
    runner.RunScriptLine(krString(u"queued = 1"));
    runner.RunScriptLine(krString(u"queued = queued + 1"));
    EXPECT_EQ(GlobalText("queued"), "2");
}

// The engine's time every frame: a number set, no line compiled, even where
// the globals refuse new names through a metamethod.
TEST_F(LuaHostTest, TheEngineSetsItsTimeAsANumber)
{
    krEngineScriptRunner& runner = host;
    runner.SetScriptNumber("EngineTime", 0.25);
    EXPECT_EQ(GlobalText("EngineTime"), "0.25");
    // An __newindex that raises an error must not stop the time from being set: OtherTime is new
    // and still appears, and no error line is printed.
    host.RunUtf8(0, "setmetatable(_G, {__newindex = function() error('no new globals') end})");
    runner.SetScriptNumber("EngineTime", 1.5);
    runner.SetScriptNumber("OtherTime", 2);
    EXPECT_EQ(GlobalText("EngineTime"), "1.5");
    EXPECT_EQ(GlobalText("OtherTime"), "2");
    EXPECT_TRUE(TakeLines().empty());
    host.RunUtf8(0, "setmetatable(_G, nil)");
}

TEST_F(LuaHostTest, OnUpdateGetsTheFrameTimeOutOfTheEnginesTimeScale)
{
    host.RunUtf8(0, "function OnUpdate(seconds) print(seconds) end");
    // With a time scale of 0.5 and a frame of 0.25, OnUpdate receives 0.25 / 0.5 = 0.5.
    krEngine::Global().SetTimeScale(0.5f);
    // CallScriptOnUpdate reaches the host through the global scriptHost, which is set only for
    // this call.
    scriptHost = &host;
    CallScriptOnUpdate(0.25f);
    scriptHost = nullptr;
    krEngine::Global().SetTimeScale(1.0f);
    EXPECT_EQ(TakeLines(), Lines{u"0.5"});
}

} // namespace
