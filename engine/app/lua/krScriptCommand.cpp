/*
 * Registers command lists with the host and gives script functions their registered name as
 * upvalue 1. The error helpers and the protected call read that upvalue to name a function where
 * the library finds no name. ScriptTypeError builds its message and hands it to
 * ScriptArgumentError. NamingProtectedCall rewrites the library's "to '?' (" after a failed call.
 */
#include "engine/app/lua/krScriptCommand.h"

#include "engine/app/lua/krLuaHost.h"

#include <cstring>
#include <vector>

void RegisterScriptCommands(krLuaHost& host, std::span<const krScriptCommand> commands, const char* tableName)
{
    std::vector<luaL_Reg> list;
    // One slot more than the commands, for the {nullptr, nullptr} entry that ends the list the
    // host reads.
    list.reserve(commands.size() + 1);
    for (const krScriptCommand& command : commands)
        list.push_back({command.name, command.function});
    list.push_back({nullptr, nullptr});
    host.RegisterLibrary(tableName, list.data());
}

void PushNamedScriptFunction(lua_State* state, lua_CFunction function, const char* name)
{
    lua_pushstring(state, name);
    lua_pushcclosure(state, function, 1);
}

int ScriptArgumentError(lua_State* state, int index, const char* message)
{
    lua_Debug frame;
    if (!lua_getstack(state, 0, &frame)) return luaL_error(state, "bad argument #%d (%s)", index, message);
    lua_getinfo(state, "n", &frame);
    // In a method call argument 1 is self, so the reported index drops by one, and a bad argument
    // 1 gets the "bad self" message.
    if (std::strcmp(frame.namewhat, "method") == 0 && --index == 0)
        return luaL_error(state, "calling '%s' on bad self (%s)", frame.name, message);
    const char* name = frame.name;
    // The running function's upvalue: nil (so no name) for one registered otherwise.
    if (name == nullptr && lua_type(state, lua_upvalueindex(1)) == LUA_TSTRING)
        name = lua_tostring(state, lua_upvalueindex(1));
    return luaL_error(state, "bad argument #%d to '%s' (%s)", index, name ? name : "?", message);
}

int ScriptTypeError(lua_State* state, int index, const char* expected)
{
    const char* message =
        lua_pushfstring(state, "%s expected, got %s", expected, luaL_typename(state, index));
    return ScriptArgumentError(state, index, message);
}

int NamingProtectedCall(lua_State* state)
{
    luaL_checkany(state, 1);
    const int arguments = lua_gettop(state) - 1;
    // The callee's registered name (or nil) goes below it, out of the call.
    if (!lua_iscfunction(state, 1) || !lua_getupvalue(state, 1, 1) || lua_type(state, -1) != LUA_TSTRING)
    {
        lua_settop(state, arguments + 1);
        lua_pushnil(state);
    }
    // The stack is now name-or-nil, callee, arguments, so after lua_pcall the name stays at index
    // 1, with the results or the message above it.
    lua_insert(state, 1);
    if (lua_pcall(state, arguments, LUA_MULTRET, 0) == 0)
    {
        lua_pushboolean(state, 1);
        lua_replace(state, 1);
        return lua_gettop(state);
    }
    // Stack: name, message.
    const char* message = lua_tostring(state, 2);
    if (lua_type(state, 1) == LUA_TSTRING && lua_type(state, 2) == LUA_TSTRING &&
        std::strncmp(message, "bad argument #", 14) == 0)
    {
        lua_pushfstring(state, "to '%s' (", lua_tostring(state, 1));
        // Each "to '?' (" becomes the command's name: for a command registered as spawn, "bad
        // argument #2 to '?' (x)" turns into "bad argument #2 to 'spawn' (x)".
        luaL_gsub(state, message, "to '?' (", lua_tostring(state, -1));
        lua_replace(state, 2);
        lua_settop(state, 2);
    }
    lua_pushboolean(state, 0);
    lua_replace(state, 1);
    return 2;
}
