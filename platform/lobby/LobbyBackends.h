#pragma once
// The platforms a program can be configured with, by name.
#include "platform/lobby/LobbyPlatform.h"

#include <memory>
#include <string_view>

namespace lobby
{

// "null" (also the empty name) gives the null platform; "lan" the LAN
// platform, at the lobby service the server ("host:port") names; a name that
// no backend of this build has gives none.
std::unique_ptr<LobbyPlatform> MakeLobbyPlatform(std::string_view name, std::string_view server = {});

} // namespace lobby
