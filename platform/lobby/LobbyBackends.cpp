#include "platform/lobby/LobbyBackends.h"

#include "platform/lobby/NullLobbyPlatform.h"

namespace lobby
{

std::unique_ptr<LobbyPlatform> MakeLobbyPlatform(std::string_view name)
{
    if (name.empty() || name == "null") return std::make_unique<NullLobbyPlatform>();
    return nullptr;
}

} // namespace lobby
