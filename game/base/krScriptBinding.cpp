/*
 * Stores and fetches raw pointers in a Lua state's registry, keyed by a light userdata of the
 * key's address.
 */
#include "game/base/krScriptBinding.h"

#include "engine/app/lua/krLua.h"

void BindScriptPointer(lua_State* state, const void* key, void* value)
{
    lua_pushlightuserdata(state, const_cast<void*>(key));
    if (value)
        lua_pushlightuserdata(state, value);
    else
        lua_pushnil(state);
    // Raw set skips metamethods; a nil value removes the entry.
    lua_rawset(state, LUA_REGISTRYINDEX);
}

void* ScriptPointer(lua_State* state, const void* key)
{
    lua_pushlightuserdata(state, const_cast<void*>(key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    // Anything that is not userdata, such as nil for an unbound key, gives null. The pop leaves
    // the stack as it was.
    void* value = lua_touserdata(state, -1);
    lua_pop(state, 1);
    return value;
}
