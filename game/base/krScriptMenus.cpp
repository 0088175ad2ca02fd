/*
 * Reports a script menu as open when the global ActiveMenu is not nil.
 */
#include "game/base/krScriptMenus.h"

#include "engine/app/lua/krLuaHost.h"

#include <lua5.1/lua.hpp>

bool IsScriptMenuOpen(const krLuaHost* host)
{
    lua_State* state = host ? host->GetState() : nullptr;
    if (!state) return false;
    lua_pushliteral(state, "ActiveMenu");
    // A raw read, so no metamethod on the globals table runs.
    lua_rawget(state, LUA_GLOBALSINDEX);
    const bool open = !lua_isnil(state, -1);
    lua_pop(state, 1);
    return open;
}
