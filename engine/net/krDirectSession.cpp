/*
 * Turns addresses into sockets for the two ends of a direct session and hands the sockets to the
 * connection objects, which own them from then on. ParseNetAddress reads the dotted text form
 * through DirectSessionNumber and rejects out-of-range parts or trailing text. CreateNetServer
 * binds TCP first, so that a port picked by the system can be reused for UDP and carried in the
 * broadcasts. The client factories either connect a stream or open a discovery socket. Each
 * failure prints one console line and returns null.
 */
#include "engine/net/krDirectSession.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"

#include <charconv>
#include <string>

namespace
{
// The first broadcast leaves with the first poll.
constexpr float kFirstBroadcast = 0.0f;

// Moves the cursor past the number only on success. A sign, an empty run, uint32_t overflow or a
// value above the limit gives none; for example "300" with limit 255 fails.
std::optional<uint32_t> DirectSessionNumber(const char*& at, const char* end, uint32_t largest)
{
    uint32_t value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || next == at || value > largest) return std::nullopt;
    at = next;
    return value;
}

krString DirectSessionAddressText(const net::Address& address)
{
    return krString::Format(u"%ls:%d", NetAddressText(address), int32_t(address.port));
}
} // namespace

std::optional<net::Address> ParseNetAddress(const krString& text)
{
    const std::string utf8 = text.ToUtf8();
    const char* at = utf8.data();
    const char* end = at + utf8.size();
    net::Address address;
    for (int i = 0; i < 4; ++i)
    {
        const std::optional<uint32_t> byte = DirectSessionNumber(at, end, 255);
        if (!byte || at == end || *at != (i < 3 ? '.' : ':')) return std::nullopt;
        ++at;
        address.ip = address.ip << 8 | *byte;
    }
    const std::optional<uint32_t> port = DirectSessionNumber(at, end, 65535);
    if (!port || at != end) return std::nullopt;
    address.port = uint16_t(*port);
    return address;
}

std::unique_ptr<krNetConnectionManager> CreateNetServer(net::Sockets& sockets, const net::Address& listen,
                                                        const net::Address& discovery, krLogFile* log)
{
    krNetServerSetup setup;
    setup.listener = sockets.Listen(listen);
    // Asked after Listen, so that listening on port 0 yields the port the system picked, which the
    // UDP socket then reuses.
    const net::Address bound = sockets.LocalAddress(setup.listener);
    if (setup.listener != net::kInvalidHandle) setup.datagram = sockets.OpenDatagram({listen.ip, bound.port});
    if (setup.datagram == net::kInvalidHandle)
    {
        krConsoleHub::Printf("Cannot listen for direct games at %ls", DirectSessionAddressText(listen));
        sockets.Close(setup.listener);
        return nullptr;
    }
    setup.broadcast = sockets.OpenDatagram({});
    setup.log = log;
    setup.broadcastTo = discovery;
    // Both configuration words carry the bound port, and a client reads them back as firstWord and
    // secondWord.
    setup.firstWord = bound.port;
    setup.secondWord = bound.port;
    setup.broadcastCountdown = kFirstBroadcast;
    krConsoleHub::Printf("Direct game server at port %d", int32_t(bound.port));
    return std::make_unique<krNetConnectionManager>(sockets, setup);
}

std::unique_ptr<krNetClientConnection> CreateNetClient(net::Sockets& sockets, const net::Address& server)
{
    krNetClientSetup setup;
    setup.stream = sockets.Connect(server);
    setup.server = server;
    if (setup.stream == net::kInvalidHandle)
    {
        krConsoleHub::Printf("Cannot connect to the direct game at %ls", DirectSessionAddressText(server));
        return nullptr;
    }
    return std::make_unique<krNetClientConnection>(sockets, setup);
}

std::unique_ptr<krNetClientConnection> CreateSearchingNetClient(net::Sockets& sockets,
                                                                const net::Address& discovery)
{
    krNetClientSetup setup;
    // Bound to any local address at the discovery port, where the servers' broadcasts arrive.
    setup.discovery = sockets.OpenDatagram({0, discovery.port});
    if (setup.discovery == net::kInvalidHandle)
    {
        krConsoleHub::Printf("Cannot listen for direct games at %ls", DirectSessionAddressText(discovery));
        return nullptr;
    }
    return std::make_unique<krNetClientConnection>(sockets, setup);
}
