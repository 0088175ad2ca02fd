/*
 * Registers two script commands on a host: one makes the police manager on the host behind the
 * calling Lua state, the other loads the option menu functions. Both return no Lua values.
 */
#include "game/menus/krMenuScriptFunctionsStandIn.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "game/menus/krLoadOptions.h"
#include "game/modes/krPoliceManager.h"

namespace
{
int LoadTheHeavyFunctions(lua_State* state)
{
    // Nothing happens when the state has no host.
    if (krLuaHost* host = krLuaHost::FromState(state)) LoadPoliceManager(*host);
    return 0;
}

int LoadOptionsCommand(lua_State*)
{
    LoadOptions();
    return 0;
}

constexpr krScriptCommand kMenuFunctions[] = {{"loadtheheavyfunctions", &LoadTheHeavyFunctions},
                                              {"loadoptions", &LoadOptionsCommand}};
} // namespace

void RegisterMenuScriptFunctions(krLuaHost& host)
{
    RegisterScriptCommands(host, kMenuFunctions);
}
