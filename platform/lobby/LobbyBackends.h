#pragma once
// The platforms a program can be configured with, by name.
#include "platform/lobby/LobbyPlatform.h"

#include <memory>
#include <string_view>

namespace lobby
{

// "null" (also the empty name) gives the null platform; a name that no
// backend of this build has gives none.
std::unique_ptr<LobbyPlatform> MakeLobbyPlatform(std::string_view name);

} // namespace lobby
