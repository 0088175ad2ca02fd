#include "engine/app/service/krServiceCommands.h"

#include "engine/app/service/krServiceInstall.h"

namespace
{

// installservice(): the service named by "ServiceName", started at boot.
int InstallServiceCommand(lua_State*)
{
    InstallService();
    return 0;
}

// uninstallservice(): only while the service is stopped.
int UninstallServiceCommand(lua_State*)
{
    UninstallService();
    return 0;
}

constexpr krScriptCommand kServiceCommands[] = {
    {"installservice", &InstallServiceCommand},
    {"uninstallservice", &UninstallServiceCommand},
};

} // namespace

std::span<const krScriptCommand> GetAppServiceCommands()
{
    return kServiceCommands;
}
