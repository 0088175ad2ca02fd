/*
 * Runs the lobby service over sockets, with the constructor routing the service's close notices
 * into NoteClosed. Each Pump accepts every pending connection, reads each socket into the service,
 * then writes each connection's outgoing bytes, dropping the socket of any connection that fails.
 * Reads are capped near kReadBudget per connection per round. Output still queued beyond
 * kOutgoingLimit after the writes closes the connection. Closures are counted and logged as one
 * line at most every kClosedReportInterval, and the destructor forces out the rest.
 */
#include "platform/lobbyservice/LobbyServer.h"

#include <array>
#include <chrono>
#include <vector>

namespace lobby
{

namespace
{
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

LobbyServer::LobbyServer(net::Sockets& sockets, LobbyLogSink log, Clock clock)
    : net_(sockets), log_(LobbyLogOrDefault(std::move(log))),
      clock_(clock ? std::move(clock) : &SteadySeconds),
      service_([this](std::string_view line) { NoteClosed(line); })
{
}

LobbyServer::~LobbyServer()
{
    ReportClosed(true);
    for (const auto& [connection, socket] : sockets_)
        net_.Close(socket);
    net_.Close(listener_);
}

bool LobbyServer::Listen(const net::Address& address)
{
    // Any earlier listener is closed first, so a second Listen replaces it.
    net_.Close(listener_);
    listener_ = net_.Listen(address);
    return listener_ != net::kInvalidHandle;
}

net::Address LobbyServer::ListenAddress() const
{
    return listener_ == net::kInvalidHandle ? net::Address{} : net_.LocalAddress(listener_);
}

bool LobbyServer::Pump()
{
    bool moved = false;
    if (listener_ != net::kInvalidHandle)
    {
        for (net::Handle socket = net_.Accept(listener_, nullptr); socket != net::kInvalidHandle;
             socket = net_.Accept(listener_, nullptr))
        {
            sockets_[service_.Open()] = socket;
            moved = true;
        }
    }
    // A copy: reading one connection can close it.
    const std::vector<std::pair<LobbyService::Connection, net::Handle>> open(sockets_.begin(),
                                                                             sockets_.end());
    for (const auto& [connection, socket] : open)
        if (!ReadFrom(connection, socket, moved)) Drop(connection);
    // Again a copy, since a failed write drops its entry from sockets_ mid-loop.
    for (const auto& [connection, socket] : std::vector(sockets_.begin(), sockets_.end()))
        if (!WriteTo(connection, socket, moved)) Drop(connection);
    ReportClosed(false);
    return moved;
}

void LobbyServer::NoteClosed(std::string_view line)
{
    ++closed_;
    lastClosed_ = line;
}

void LobbyServer::ReportClosed(bool force)
{
    if (closed_ == 0) return;
    const double now = clock_();
    // The first report goes out at once; later ones wait until kClosedReportInterval has passed
    // since the previous one.
    if (!force && reported_ && now - lastReport_ < kClosedReportInterval) return;
    reported_ = true;
    lastReport_ = now;
    constexpr std::string_view prefix = "lobby service: ";
    std::string_view last = lastClosed_;
    // With several closures the prefix is cut from the last line, giving for example "lobby
    // service: 3 connections closed; the last: connection 7 reads too slowly; closing it".
    if (closed_ > 1 && last.starts_with(prefix)) last.remove_prefix(prefix.size());
    log_(closed_ == 1 ? lastClosed_
                      : std::string(prefix) + std::to_string(closed_) +
                            " connections closed; the last: " + std::string(last));
    closed_ = 0;
}

bool LobbyServer::ReadFrom(LobbyService::Connection connection, net::Handle socket, bool& moved)
{
    std::array<uint8_t, 64 * 1024> buffer;
    // The budget is tested before each read, so a round can exceed it by one read: after 255 KiB
    // taken, one more 64 KiB read still happens.
    for (size_t taken = 0; taken < kReadBudget;)
    {
        const net::IoResult read = net_.Receive(socket, buffer);
        if (read.error == net::IoError::WouldBlock) return true;
        // Zero bytes means the peer closed its end, handled like an error.
        if (read.error != net::IoError::None || read.bytes == 0)
        {
            moved = true;
            service_.Close(connection);
            return false;
        }
        moved = true;
        taken += size_t(read.bytes);
        // When the service refuses the bytes, false makes Pump drop the socket.
        if (!service_.Receive(connection, std::span(buffer).first(size_t(read.bytes)))) return false;
    }
    return true;
}

bool LobbyServer::WriteTo(LobbyService::Connection connection, net::Handle socket, bool& moved)
{
    std::vector<uint8_t>* out = service_.Outgoing(connection);
    if (!out) return false;
    size_t sent = 0;
    while (sent < out->size())
    {
        const net::IoResult result = net_.Send(socket, std::span(*out).subspan(sent));
        if (result.error == net::IoError::WouldBlock) break;
        if (result.error != net::IoError::None)
        {
            service_.Close(connection);
            return false;
        }
        sent += size_t(result.bytes);
        moved = true;
    }
    out->erase(out->begin(), out->begin() + std::ptrdiff_t(sent));
    // The limit applies to what is left unsent after this round's writes.
    if (out->size() <= kOutgoingLimit) return true;
    NoteClosed("lobby service: connection " + std::to_string(connection) + " reads too slowly; closing it");
    service_.Close(connection);
    return false;
}

void LobbyServer::Drop(LobbyService::Connection connection)
{
    // The connection may already be gone; then there is nothing to close.
    const auto found = sockets_.find(connection);
    if (found == sockets_.end()) return;
    net_.Close(found->second);
    sockets_.erase(found);
}

} // namespace lobby
