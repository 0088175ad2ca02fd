#include "engine/net/krNetSessionStandIn.h"

#include <string>

namespace
{
krNetPollWatcher& NetPollWatcher()
{
    static krNetPollWatcher watcher;
    return watcher;
}

void TellNetPoll(std::string_view side, float dt, bool flag)
{
    if (NetPollWatcher()) NetPollWatcher()(side, dt, flag);
}

krNetCallWatcher& NetCallWatcher()
{
    static krNetCallWatcher watcher;
    return watcher;
}

krNetSendWatcher& NetSendWatcher()
{
    static krNetSendWatcher watcher;
    return watcher;
}

template <class... Numbers> void TellNetCall(std::string_view call, Numbers... numbers)
{
    if (!NetCallWatcher()) return;
    std::string line(call);
    ((line += ' ', line += std::to_string(numbers)), ...);
    NetCallWatcher()(line);
}
} // namespace

void krNetConnectionManager::Poll(float dt, bool flag)
{
    TellNetPoll("server", dt, flag);
}

void krNetClientConnection::Poll(float dt, bool flag)
{
    TellNetPoll("client", dt, flag);
}

void krNetConnectionManager::ReceiveAll()
{
    TellNetCall("ReceiveAll");
}

void krNetConnectionManager::FlushAll()
{
    TellNetCall("FlushAll");
}

void krNetClientConnection::Receive()
{
    TellNetCall("Receive");
}

void SetNetPollWatcher(krNetPollWatcher watcher)
{
    NetPollWatcher() = std::move(watcher);
}

void SetNetSendWatcher(krNetSendWatcher watcher)
{
    NetSendWatcher() = std::move(watcher);
}

void krNetConnection::Flush()
{
    TellNetCall("Flush", id[0], id[1]);
}

krNetConnection* krNetConnectionManager::FindConnection(int32_t connection1, int32_t connection2) const
{
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
        if (connection->id[0] == connection1 && connection->id[1] == connection2) return connection.get();
    return nullptr;
}

krNetConnection* krNetConnectionManager::FindConnection(uint64_t playerId) const
{
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
        if (connection->playerId == playerId) return connection.get();
    return nullptr;
}

krNetEntityRoute& krNetConnection::GetEntityRoute(int32_t entityId)
{
    return routes_[entityId];
}

const krNetEntityRoute* krNetConnection::FindEntityRoute(int32_t entityId) const
{
    const auto found = routes_.find(entityId);
    return found == routes_.end() ? nullptr : &found->second;
}

krNetConnection& krNetConnectionManager::AddConnection(int32_t connection1, int32_t connection2)
{
    return *connections_.emplace_back(std::make_unique<krNetConnection>(connection1, connection2));
}

void krNetConnectionManager::DisconnectAll()
{
    TellNetCall("DisconnectAll");
    connections_.clear();
}

void krNetClientConnection::OpenUnreliable(int32_t number)
{
    TellNetCall("OpenUnreliable", number);
}

void SetNetCallWatcher(krNetCallWatcher watcher)
{
    NetCallWatcher() = std::move(watcher);
}

// The pair (0, 0) reaches every connection: the line says so as a broadcast.
void krNetConnectionManager::SendReliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                                          int32_t connection1, int32_t connection2)
{
    if (connection1 == 0 && connection2 == 0)
        TellNetCall("BroadcastReliable", target, messageId, payload.size());
    else
        TellNetCall("SendReliable", connection1, connection2, target, messageId, payload.size());
    if (NetSendWatcher()) NetSendWatcher()(connection1, connection2, target, messageId, payload);
}

void krNetConnectionManager::SendUnreliable(int32_t target, int32_t messageId,
                                            std::span<const uint8_t> payload, int32_t connection1,
                                            int32_t connection2)
{
    TellNetCall("SendUnreliable", connection1, connection2, target, messageId, payload.size());
}

void krNetClientConnection::Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    TellNetCall("Send", target, messageId, payload.size());
}
