/*
 * Registers the application's script commands on a script host, and only once per script state.
 * RegisterAppCommands asks MarkRegistered, which looks up a registry entry keyed by the address of
 * a private byte. The first call sets that entry and lets registration go on; later calls for the
 * same state return at once. The theme tables are then registered in a fixed order, with the
 * start-up switch initengine among them.
 */
#include "engine/app/commands/krAppCommands.h"

#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/app/service/krServiceCommands.h"

namespace
{

// initengine(flag): whether start-up opens the window and the devices.
int InitEngine(lua_State* state)
{
    // Any nonzero integer opens the window and 0 keeps it closed; luaL_checkinteger raises a
    // script error for a missing or non-numeric argument.
    krAppSettings::Global().openWindow = luaL_checkinteger(state, 1) != 0;
    return 0;
}

constexpr krScriptCommand kStartCommands[] = {
    {"initengine", &InitEngine},
};

// Marks a script state whose commands are registered; the address is the key.
const char kRegisteredKey = 0;

bool MarkRegistered(lua_State* state)
{
    // The registry is read raw, so no metatable takes part; a missing entry reads as nil, which
    // lua_toboolean turns into false.
    lua_pushlightuserdata(state, const_cast<char*>(&kRegisteredKey));
    lua_rawget(state, LUA_REGISTRYINDEX);
    const bool registered = lua_toboolean(state, -1);
    lua_pop(state, 1);
    if (registered) return false;
    lua_pushlightuserdata(state, const_cast<char*>(&kRegisteredKey));
    lua_pushboolean(state, 1);
    lua_rawset(state, LUA_REGISTRYINDEX);
    return true;
}

} // namespace

void RegisterAppCommands(krLuaHost& host)
{
    lua_State* state = host.GetState();
    // A host without a state is skipped before anything is marked.
    if (state == nullptr || !MarkRegistered(state)) return;

    RegisterScriptCommands(host, GetKeyBindingCommands());
    RegisterScriptCommands(host, GetAppSettingsCommands());
    RegisterScriptCommands(host, kStartCommands);
    RegisterScriptCommands(host, GetAppVariableCommands());
    RegisterScriptCommands(host, GetAppInstanceCommands());
    RegisterScriptCommands(host, GetAppServiceCommands());
    RegisterScriptCommands(host, GetAppMenuCommands());
    RegisterScriptCommands(host, GetAppVisualScriptCommands());
    RegisterScriptCommands(host, GetAppMenuItemCommands());
}
