// The car's script events: the global function of the event's name, called
// with the car's handle and up to three numbers. A missing function or a script
// error prints its text and the game goes on; the stack is left as found.
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/core/console/krConsoleHub.h"
#include "game/car/krNewCar.h"
#include "game/car/script/krCarScriptTypes.h"

#include <lua5.1/lua.hpp>

void krNewCar::CallScriptEventWith(const char* name, std::initializer_list<double> numbers)
{
    krLuaHost* host = Game().GetScriptHost();
    if (!host) return;
    lua_State* state = host->GetState();
    lua_getfield(state, LUA_GLOBALSINDEX, name);
    NewScriptBlock<krCarScriptValue>(state, kCarScriptTypeName)->carId = GetEntityId();
    for (double number : numbers)
        lua_pushnumber(state, number);
    if (lua_pcall(state, 1 + int(numbers.size()), 0, 0) != 0)
    {
        const char* text = lua_tostring(state, -1);
        krConsoleHub::Printf("%s", text ? text : "");
        lua_pop(state, 1);
    }
}
