// Stand-in for the car's script types until the car subsystem is built: each
// declares its type's empty metatable and nothing more. Delete when the car lands.
#include "game/car/krCarScriptTypes.h"

#include "engine/app/lua/krLua.h"

void RegisterCarScriptType(lua_State* state)
{
    NewHostMetatable(state, "ruvex.Car");
    lua_pop(state, 1);
}

void RegisterCharacterScriptType(lua_State* state)
{
    NewHostMetatable(state, "ruvex.Character");
    lua_pop(state, 1);
}
