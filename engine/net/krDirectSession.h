#pragma once
// Making the two ends of a direct session: a server that listens on one port
// for TCP and UDP and broadcasts itself, and a client that joins a server at
// a known address or searches for one by its broadcasts. Each gives one
// console line and nothing when a socket cannot be made.
#include "engine/core/base/krString.h"
#include "platform/net/Sockets.h"

#include <memory>
#include <optional>

class krLogFile;
class krNetClientConnection;
class krNetConnectionManager;

// "a.b.c.d:port"; none for anything else.
std::optional<net::Address> ParseNetAddress(const krString& text);

// Listens at the address (port 0: one the system picks), TCP and UDP on the
// same port, whose number the broadcasts to the discovery address carry as
// both configuration words.
std::unique_ptr<krNetConnectionManager> CreateNetServer(net::Sockets& sockets, const net::Address& listen,
                                                        const net::Address& discovery, krLogFile* log);
// A client joined to the server at the address.
std::unique_ptr<krNetClientConnection> CreateNetClient(net::Sockets& sockets, const net::Address& server);
// A client that listens for broadcasts at the discovery port.
std::unique_ptr<krNetClientConnection> CreateSearchingNetClient(net::Sockets& sockets,
                                                                const net::Address& discovery);
