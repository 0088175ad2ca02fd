#pragma once
// The service's script commands, registered with the application's commands.
#include "engine/app/lua/krScriptCommand.h"

#include <span>

// installservice, uninstallservice.
std::span<const krScriptCommand> GetAppServiceCommands();
