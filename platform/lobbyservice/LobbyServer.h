#pragma once
// The lobby service on sockets: a listening TCP socket and one connection per
// instance, moved between the sockets and the service a round at a time on
// the caller's thread. A round never waits: it takes what is there, within a
// budget per connection, so that one flooding instance cannot hold it. The
// connections closed for what they sent (or left unread) are told in one
// line at most once a second, so that a flood of them cannot flood the log.
#include "platform/lobby/LobbyLog.h"
#include "platform/lobbyservice/LobbyService.h"
#include "platform/net/Sockets.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace lobby
{

class LobbyServer
{
public:
    // Bytes one round reads from one connection at most.
    static constexpr size_t kReadBudget = 256 * 1024;
    // An instance that leaves this many bytes unread is dropped.
    static constexpr size_t kOutgoingLimit = 16 * 1024 * 1024;

    // Closed connections are summed into one line at most this often.
    static constexpr double kClosedReportInterval = 1.0;
    // Seconds of a monotonic clock.
    using Clock = std::function<double()>;

    // Without a clock, the system's monotonic one.
    explicit LobbyServer(net::Sockets& sockets = net::SystemSockets(), LobbyLogSink log = {},
                         Clock clock = {});
    // Tells what is still untold.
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
    // A connection closed for its own fault: counted, its line kept as the last.
    void NoteClosed(std::string_view line);
    // The count and the last line, once the interval has passed (or at once with force).
    void ReportClosed(bool force);

    net::Sockets& net_;
    LobbyLogSink log_;
    Clock clock_;
    int64_t closed_ = 0;
    std::string lastClosed_;
    double lastReport_ = 0.0;
    bool reported_ = false;
    LobbyService service_;
    net::Handle listener_ = net::kInvalidHandle;
    std::map<LobbyService::Connection, net::Handle> sockets_;
};

} // namespace lobby
