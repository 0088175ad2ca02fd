/*
 * Checks that tables of named C functions passed to RegisterScriptCommands become Lua globals, or
 * become fields of a named table when a table name is given, and that argument errors raised
 * inside them name the command. Each test registers commands on the fixture's host and drives them
 * through RunUtf8 or CallGlobal. It then compares every console line printed since the start,
 * taken with TakeLines.
 */
#include "engine/app/lua/krScriptCommand.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "tests/engine/app/lua/krLuaHostTestFixture.h"

namespace
{

using Lines = std::vector<std::u16string>;

// Returns the sum of its first two arguments; luaL_checknumber raises an argument error when
// either one is missing or is not a number.
int Add(lua_State* state)
{
    lua_pushnumber(state, luaL_checknumber(state, 1) + luaL_checknumber(state, 2));
    return 1;
}

int Greet(lua_State* state)
{
    const char* name = luaL_checkstring(state, 1);
    lua_pushfstring(state, "hello %s", name);
    return 1;
}

// Pushes a fixed string, so the printed line shows that the global named win32 now calls this
// function.
int Replaced(lua_State* state)
{
    lua_pushstring(state, "replaced");
    return 1;
}

TEST_F(LuaHostTest, CommandsBecomeGlobalsOrFieldsOfATable)
{
    const krScriptCommand globals[] = {{"add", &Add}, {"win32", &Replaced}};
    const krScriptCommand library[] = {{"greet", &Greet}, {"add", &Add}};
    RegisterScriptCommands(host, globals);
    RegisterScriptCommands(host, library, "tools");
    host.Register(&Greet, "greet");

    // All three registrations are callable here: add and win32 as globals, greet and add as fields
    // of tools, and greet again as a global through host.Register.
    host.RunUtf8(0, "print(add(2, 3), win32(), tools.greet('you'), tools.add(1, 1), greet('me'))");
    host.RunUtf8(0, "add('x')");
    EXPECT_EQ(TakeLines(),
              (Lines{u"5\treplaced\thello you\t2\thello me",
                     u"^6[string \"line\"]:1: bad argument #1 to 'add' (number expected, got string)",
                     u"add('x')"}));
}

// CheckScriptFloat reads argument 1 as a number; called with none, it raises the error the next
// test expects to name 'twice'.
int Twice(lua_State* state)
{
    lua_pushnumber(state, 2.0f * CheckScriptFloat(state, 1));
    return 1;
}

TEST_F(LuaHostTest, ArgumentErrorsNameTheCommandAlsoWhereTheCallDoesNot)
{
    const krScriptCommand commands[] = {{"twice", &Twice}};
    RegisterScriptCommands(host, commands);
    // Called from C with no arguments, the message still names the command but has no chunk
    // position in front of it.
    host.CallGlobal(0, "twice");
    host.RunUtf8(0, "twice('x')");
    EXPECT_EQ(TakeLines(),
              (Lines{u"^6bad argument #1 to 'twice' (number expected, got no value)",
                     u"^6[string \"line\"]:1: bad argument #1 to 'twice' (number expected, got string)",
                     u"twice('x')"}));
}

TEST_F(LuaHostTest, ThroughPcallArgumentErrorsNameTheCommandAsADirectCallDoes)
{
    const krScriptCommand commands[] = {{"twice", &Twice}, {"add", &Add}};
    RegisterScriptCommands(host, commands);
    host.RunUtf8(0, "print(pcall(twice, 'x'))");
    host.RunUtf8(0, "print(pcall(add, 1))");
    host.RunUtf8(0, "print(pcall(add, 1, 2))");
    // An error raised by error itself, whose text looks like an argument error, is printed
    // unchanged.
    host.RunUtf8(0, "print(pcall(error, 'to \\'?\\' (kept)'))");
    EXPECT_EQ(TakeLines(), (Lines{u"false\tbad argument #1 to 'twice' (number expected, got string)",
                                  u"false\tbad argument #2 to 'add' (number expected, got no value)",
                                  u"true\t3", u"false\tto '?' (kept)"}));
}

} // namespace
