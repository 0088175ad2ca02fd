#include "engine/app/krAppCommands.h"

#include "engine/app/krAppSettings.h"
#include "engine/app/krScriptCommand.h"

namespace
{

// initengine(flag): whether start-up opens the window and the devices.
int InitEngine(lua_State* state)
{
    openWindow = luaL_checkinteger(state, 1) != 0;
    return 0;
}

// In registration order: a name registered twice keeps the later function.
constexpr krScriptCommand kAppCommands[] = {
    {"initengine", &InitEngine},
};

} // namespace

void RegisterAppCommands(krLuaHost& host)
{
    RegisterScriptCommands(host, kAppCommands);
}
