#pragma once
// The direct session a game is made with, as the settings ask: "NetServer"
// (address:port to serve at) with "NetPlayers" remote players, or "NetConnect"
// (address:port of a server, or "search" for the first one heard), and
// "NetDiscovery" (where broadcasts go and are heard). Neither set: a game of
// no direct session.
#include "engine/core/base/krString.h"
#include "platform/net/Sockets.h"

#include <cstdint>
#include <memory>

class krNetClientConnection;
class krNetConnectionManager;

struct krDirectGame
{
    krDirectGame();
    ~krDirectGame();
    krDirectGame(krDirectGame&&) noexcept;

    std::unique_ptr<krNetConnectionManager> server;
    std::unique_ptr<krNetClientConnection> client;
    // The remote players the server takes.
    int32_t players = 0;
};

// The limited broadcast address at the port the game's servers use unless "NetDiscovery" names another.
inline constexpr char16_t kDefaultNetDiscovery[] = u"255.255.255.255:29210";

// A setting that is set but unusable, or a socket that cannot be made, gives
// one line and no connection.
krDirectGame CreateDirectGame(net::Sockets& sockets);
