/*
 * Builds the configured platform by name; only the LAN backend receives the server string, which
 * is not checked here.
 */
#include "platform/lobby/LobbyBackends.h"

#include "platform/lobby/LanLobbyPlatform.h"
#include "platform/lobby/NullLobbyPlatform.h"

#include <string>

namespace lobby
{

std::unique_ptr<LobbyPlatform> MakeLobbyPlatform(std::string_view name, std::string_view server)
{
    if (name.empty() || name == "null") return std::make_unique<NullLobbyPlatform>();
    if (name == "lan") return std::make_unique<LanLobbyPlatform>(std::string(server));
    // Any other name yields nullptr.
    return nullptr;
}

} // namespace lobby
