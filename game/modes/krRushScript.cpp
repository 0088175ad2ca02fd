/*
 * Calls the HUD script's global functions through the host's Lua state. The three index questions
 * share AskIndex. It pushes the function, the name as a string and, for the seat question, the
 * seat, calls through the host and turns the single result into an int32. TellHudAddCar pushes a
 * car value and a boolean and keeps no result.
 */
#include "game/modes/krRushScript.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "game/car/script/krCarScriptTypes.h"

#include <cmath>
#include <limits>
#include <string>

namespace
{
int32_t IndexFromNumber(lua_Number number)
{
    // nearbyint rounds ties to even in the default mode: 2.5 gives 2 and 3.7 gives 4. NaN fails
    // both comparisons and, like 3e9, gives -1.
    const double rounded = std::nearbyint(number);
    if (!(rounded >= double(std::numeric_limits<int32_t>::min()) &&
          rounded <= double(std::numeric_limits<int32_t>::max())))
        return -1;
    return int32_t(rounded);
}

// Seat -1: the function takes the name alone.
int32_t AskIndex(krLuaHost* host, const char* function, const krString& name, int32_t seat)
{
    lua_State* state = host ? host->GetState() : nullptr;
    // Without a host or a state the answer is 0, the same as a script error.
    if (!state) return 0;
    const int top = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, function);
    const std::string text = name.ToUtf8();
    lua_pushlstring(state, text.data(), text.size());
    if (seat >= 0) lua_pushnumber(state, seat);
    int32_t index = 0;
    if (host->Call(seat >= 0 ? 2 : 1, 1) && lua_isnumber(state, -1))
        index = IndexFromNumber(lua_tonumber(state, -1));
    // The stack returns to its height before the call whether or not the call worked.
    lua_settop(state, top);
    return index;
}
} // namespace

int32_t AskPlayerIndex(krLuaHost* host, const krString& name)
{
    return AskIndex(host, "HUD_GetPlayerIndex", name, -1);
}

int32_t AskControllerIndex(krLuaHost* host, const krString& name)
{
    return AskIndex(host, "HUD_GetControllerIndex", name, -1);
}

int32_t AskCharacterIndex(krLuaHost* host, const krString& name, int32_t seat)
{
    return AskIndex(host, "HUD_GetCharacterIndex", name, seat);
}

void TellHudAddCar(krLuaHost* host, int32_t carId, bool flag)
{
    lua_State* state = host ? host->GetState() : nullptr;
    if (!state) return;
    const int top = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, "HUD_AddCar");
    NewScriptBlock<krCarScriptValue>(state, kCarScriptTypeName)->carId = carId;
    lua_pushboolean(state, flag ? 1 : 0);
    host->Call(2, 0);
    lua_settop(state, top);
}
