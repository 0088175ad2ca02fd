#pragma once
// The one way engine code adds commands to the script state. A command is a
// function of the script state that reads its arguments with the library's
// check functions and returns how many values it pushed (see krLua.h for what
// it may keep alive while it does so).
#include "engine/app/lua/krLua.h"

#include <span>

class krLuaHost;

struct krScriptCommand
{
    const char* name;
    lua_CFunction function;
};

// Stores the commands as script globals, or as fields of the global table
// tableName (created when missing). A name already taken is replaced.
void RegisterScriptCommands(krLuaHost& host, std::span<const krScriptCommand> commands,
                            const char* tableName = nullptr);

// Pushes the function as a script value that carries its name (upvalue 1).
void PushNamedScriptFunction(lua_State* state, lua_CFunction function, const char* name);

// The library's argument and type errors ("bad argument #2 to 'name' (...)",
// "<type> expected, got <type>"), except that where the call gives the function
// no name (a metamethod, a call from the host) the name it was registered under
// stands in for "?". They do not return.
int ScriptArgumentError(lua_State* state, int index, const char* message);
int ScriptTypeError(lua_State* state, int index, const char* expected);

// The base library's pcall, except that an argument error of a registered
// command that it calls directly names the command, as a call from script does
// (the library's own checks find no name for a function that pcall called).
int NamingProtectedCall(lua_State* state);
