/*
 * Stores the running game in the Lua registry as light userdata, keyed by the address of a
 * one-byte constant, and reads it back for the car's script functions.
 */
#include "game/car/script/krCarScriptGame.h"

#include "engine/app/lua/krLua.h"
#include "game/base/krRunningGame.h"

namespace
{
// Its address is the registry key.
constexpr char kCarScriptGameKey = 0;
} // namespace

void BindCarScriptGame(lua_State* state, krRunningGame& game)
{
    lua_pushlightuserdata(state, const_cast<char*>(&kCarScriptGameKey));
    lua_pushlightuserdata(state, &game);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

krRunningGame& CarScriptGame(lua_State* state)
{
    lua_pushlightuserdata(state, const_cast<char*>(&kCarScriptGameKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    auto* game = static_cast<krRunningGame*>(lua_touserdata(state, -1));
    lua_pop(state, 1);
    // A host that was never bound gives nil, which lua_touserdata turns into null, so the lookup
    // falls back to NoRunningGame.
    return game ? *game : NoRunningGame();
}
