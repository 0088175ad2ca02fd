#include "engine/net/krNetConnectionManager.h"

#include "engine/net/krNetScene.h"
#include "engine/net/krNetSessionMessages.h"

krNetConnectionManager::krNetConnectionManager(net::Sockets& sockets, const krNetServerSetup& setup)
    : sockets_(sockets), listener_(setup.listener), datagram_(setup.datagram), broadcast_(setup.broadcast),
      log_(setup.log), restrictedDelivery_(setup.restrictedDelivery)
{
}

krNetConnectionManager::~krNetConnectionManager()
{
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
        if (connection->IsOpen()) connection->Disconnect();
    for (const net::Handle socket : {listener_, datagram_, broadcast_})
        if (socket != net::kInvalidHandle) sockets_.Close(socket);
}

krNetConnection& krNetConnectionManager::AddConnection(net::Handle tcpSocket, const net::Address& peer,
                                                       int32_t id)
{
    krNetConnection& connection = *connections_.emplace_back(std::make_unique<krNetConnection>());
    connection.manager = this;
    connection.tcpSocket = tcpSocket;
    connection.tcpPeer = peer;
    connection.pair[0] = id;
    connection.addressText =
        krString::Format(u"%d.%d.%d.%d", int32_t(peer.ip >> 24), int32_t(peer.ip >> 16 & 255),
                         int32_t(peer.ip >> 8 & 255), int32_t(peer.ip & 255));
    return connection;
}

void krNetConnectionManager::Poll(float dt, bool receiveAndFlush)
{
    retired_.clear();
    for (size_t i = 0; i < connections_.size();)
    {
        krNetConnection& connection = *connections_[i];
        connection.silence += dt;
        if (connection.silence > kSilenceLimit)
        {
            Remove(i);
            continue;
        }
        if (connection.IsAssociated()) connection.unreliableFailure += dt;
        ++i;
    }
    if (!receiveAndFlush) return;
    ReceiveAll();
    FlushAll();
}

void krNetConnectionManager::Remove(size_t index)
{
    krNetConnection* connection = connections_[index].get();
    Log("Disconnecting %ls at TCP port %d, UDP port %d. Reason: Timeout reached", connection->addressText,
        int32_t(connection->tcpPeer.port), int32_t(connection->udpPeer.port));
    Log("Terminating connection (Terminate) on frontend-request");
    uint8_t event = kSessionEventByte;
    if (scene_)
        scene_->DeliverMessage(0, krDisconnectMessage::ClassId, &event, 1, connection->pair[0],
                               connection->pair[1]);
    // The receiver may have forgotten every connection meanwhile.
    if (index >= connections_.size() || connections_[index].get() != connection) return;
    if (connection->IsOpen()) connection->Disconnect();
    connections_.erase(connections_.begin() + std::ptrdiff_t(index));
}

void krNetConnectionManager::ReceiveAll()
{
    retired_.clear();
    // By index: a receiver may forget every connection while a packet is handed on.
    for (size_t i = 0; i < connections_.size(); ++i)
    {
        krNetConnection& connection = *connections_[i];
        if (connection.Receive() != -1) continue;
        Log("%s at TCP port %d closed remotely", connection.addressText, int32_t(connection.tcpPeer.port));
        if (connection.IsOpen()) connection.Disconnect();
    }
}

void krNetConnectionManager::FlushAll()
{
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
        connection->Flush();
}

void krNetConnectionManager::SendReliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                                          int32_t connection1, int32_t connection2)
{
    Send(target, messageId, payload, connection1, connection2, true);
}

void krNetConnectionManager::SendUnreliable(int32_t target, int32_t messageId,
                                            std::span<const uint8_t> payload, int32_t connection1,
                                            int32_t connection2)
{
    Send(target, messageId, payload, connection1, connection2, false);
}

void krNetConnectionManager::Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                                  int32_t connection1, int32_t connection2, bool reliable)
{
    const bool everyone = connection1 == 0 && connection2 == 0;
    for (size_t i = 0; i < connections_.size(); ++i)
    {
        krNetConnection& connection = *connections_[i];
        if (!everyone && (connection.pair[0] != connection1 || connection.pair[1] != connection2)) continue;
        connection.Queue(target, messageId, payload, reliable);
        if (!everyone) return;
    }
}

krNetConnection& krNetConnectionManager::FindConnection(int32_t connection1, int32_t connection2)
{
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
        if (connection->pair[0] == connection1 && connection->pair[1] == connection2) return *connection;
    static krNetConnection& empty = *new krNetConnection();
    return empty;
}

void krNetConnectionManager::DisconnectAll()
{
    for (const std::unique_ptr<krNetConnection>& connection : connections_)
        if (connection->IsOpen()) connection->Disconnect();
    for (std::unique_ptr<krNetConnection>& connection : connections_)
        retired_.push_back(std::move(connection));
    connections_.clear();
    for (net::Handle* socket : {&listener_, &datagram_})
    {
        if (*socket != net::kInvalidHandle) sockets_.Close(*socket);
        *socket = net::kInvalidHandle;
    }
}
