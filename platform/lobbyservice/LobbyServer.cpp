#include "platform/lobbyservice/LobbyServer.h"

#include <array>
#include <vector>

namespace lobby
{

LobbyServer::LobbyServer(net::Sockets& sockets, LobbyLogSink log)
    : net_(sockets), log_(LobbyLogOrDefault(std::move(log))), service_(log_)
{
}

LobbyServer::~LobbyServer()
{
    for (const auto& [connection, socket] : sockets_)
        net_.Close(socket);
    net_.Close(listener_);
}

bool LobbyServer::Listen(const net::Address& address)
{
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
    for (const auto& [connection, socket] : std::vector(sockets_.begin(), sockets_.end()))
        if (!WriteTo(connection, socket, moved)) Drop(connection);
    return moved;
}

bool LobbyServer::ReadFrom(LobbyService::Connection connection, net::Handle socket, bool& moved)
{
    std::array<uint8_t, 64 * 1024> buffer;
    for (size_t taken = 0; taken < kReadBudget;)
    {
        const net::IoResult read = net_.Receive(socket, buffer);
        if (read.error == net::IoError::WouldBlock) return true;
        if (read.error != net::IoError::None || read.bytes == 0)
        {
            moved = true;
            service_.Close(connection);
            return false;
        }
        moved = true;
        taken += size_t(read.bytes);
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
    if (out->size() <= kOutgoingLimit) return true;
    log_("lobby service: connection " + std::to_string(connection) + " reads too slowly; closing it");
    service_.Close(connection);
    return false;
}

void LobbyServer::Drop(LobbyService::Connection connection)
{
    const auto found = sockets_.find(connection);
    if (found == sockets_.end()) return;
    net_.Close(found->second);
    sockets_.erase(found);
}

} // namespace lobby
