#pragma once
// The key-value data of a lobby or of one member, held to the size caps the
// service and the LAN platform share.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace lobby
{

using LobbyValues = std::map<std::string, std::string, std::less<>>;

// Sets the value; false (and nothing changed) when the key or value is too
// long or the data would grow past its cap.
bool StoreLobbyValue(LobbyValues& values, std::string_view key, std::string_view value);
// "" when the key is missing.
std::string LookUpLobbyValue(const LobbyValues& values, std::string_view key);

} // namespace lobby
