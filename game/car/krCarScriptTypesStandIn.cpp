// Stand-in for the car's script types until the car subsystem is built: each
// declares its type's empty metatable and nothing more. Delete when the car lands.
#include "game/car/krCarScriptTypes.h"

#include <lua5.1/lua.hpp>

void RegisterCarScriptType(lua_State* state)
{
    luaL_newmetatable(state, "ruvex.Car");
    lua_pop(state, 1);
}

void RegisterCharacterScriptType(lua_State* state)
{
    luaL_newmetatable(state, "ruvex.Character");
    lua_pop(state, 1);
}
