#include "engine/app/krEngineCommands.h"

#include "engine/app/krScriptCommand.h"
#include "engine/core/krEngine.h"

namespace
{

// exit(): the main loop ends after the current frame.
int Exit(lua_State*)
{
    krEngine::Global().SetRunning(false);
    return 0;
}

// In registration order.
constexpr krScriptCommand kEngineCommands[] = {
    {"exit", &Exit},
};

} // namespace

void RegisterEngineCommands(krLuaHost& host)
{
    RegisterScriptCommands(host, kEngineCommands);
}
