#include "engine/app/lua/krScriptCommand.h"

#include "engine/app/lua/krLuaHost.h"

#include <cstring>
#include <vector>

void RegisterScriptCommands(krLuaHost& host, std::span<const krScriptCommand> commands, const char* tableName)
{
    std::vector<luaL_Reg> list;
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
