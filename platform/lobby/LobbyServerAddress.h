#pragma once
// The lobby service's address as "LobbyServer" and the service's command line
// write it: an IPv4 address in dots (or "localhost") and a port, "host:port".
#include "platform/net/Sockets.h"

#include <optional>
#include <string>
#include <string_view>

namespace lobby
{

// Nothing when the text is not such an address; port 0 is allowed.
std::optional<net::Address> ParseLobbyServerAddress(std::string_view text);
std::string FormatLobbyServerAddress(const net::Address& address);

} // namespace lobby
