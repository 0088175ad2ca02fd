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
