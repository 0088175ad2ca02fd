#include "game/menus/krMenuScriptFunctionsStandIn.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptCommand.h"
#include "game/modes/krPoliceManager.h"

namespace
{
int LoadTheHeavyFunctions(lua_State* state)
{
    if (krLuaHost* host = krLuaHost::FromState(state)) LoadPoliceManager(*host);
    return 0;
}

constexpr krScriptCommand kMenuFunctions[] = {{"loadtheheavyfunctions", &LoadTheHeavyFunctions}};
} // namespace

void RegisterMenuScriptFunctions(krLuaHost& host)
{
    RegisterScriptCommands(host, kMenuFunctions);
}
