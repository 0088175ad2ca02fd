#pragma once
// The lobby service on sockets: a listening TCP socket and one connection per
// instance, moved between the sockets and the service a round at a time on
// the caller's thread. A round never waits: it takes what is there, within a
// budget per connection, so that one flooding instance cannot hold it.
#include "platform/lobby/LobbyLog.h"
#include "platform/lobbyservice/LobbyService.h"
#include "platform/net/Sockets.h"

#include <map>

namespace lobby
{

class LobbyServer
{
public:
    // Bytes one round reads from one connection at most.
    static constexpr size_t kReadBudget = 256 * 1024;
    // An instance that leaves this many bytes unread is dropped.
    static constexpr size_t kOutgoingLimit = 16 * 1024 * 1024;

    explicit LobbyServer(net::Sockets& sockets = net::SystemSockets(), LobbyLogSink log = {});
    ~LobbyServer();
    LobbyServer(const LobbyServer&) = delete;
    LobbyServer& operator=(const LobbyServer&) = delete;

    // Listens on the address (port 0: a free one); false when it cannot.
    bool Listen(const net::Address& address);
    // The address listened on, with the port the system chose.
    net::Address ListenAddress() const;
    // One round: new connections, what came, what goes. True when anything moved.
    bool Pump();
    size_t ConnectionCount() const { return sockets_.size(); }
    LobbyService& Service() { return service_; }

private:
    bool ReadFrom(LobbyService::Connection connection, net::Handle socket, bool& moved);
    bool WriteTo(LobbyService::Connection connection, net::Handle socket, bool& moved);
    void Drop(LobbyService::Connection connection);

    net::Sockets& net_;
    LobbyLogSink log_;
    LobbyService service_;
    net::Handle listener_ = net::kInvalidHandle;
    std::map<LobbyService::Connection, net::Handle> sockets_;
};

} // namespace lobby
