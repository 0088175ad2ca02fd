#pragma once
// Stand-ins for the direct-session connections until the direct session is
// built: connections whose polls, sends and flushes only tell the watchers.
// Delete when the direct session lands.
#include "engine/net/krNetScene.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

// What a connection hands on for one entity: the messages of the listed ids
// that arrive for it, to the receiver (an entity id, looked up on delivery).
struct krNetEntityRoute
{
    int32_t receiver = 0;
    std::vector<int32_t> acceptedMessages;
};

// One client of a hosted direct session, named by its id pair.
class krNetConnection
{
public:
    krNetConnection(int32_t connection1, int32_t connection2) : id{connection1, connection2} {}
    // Sends what is queued at once.
    void Flush();
    // The entity's entry, made empty when missing.
    krNetEntityRoute& GetEntityRoute(int32_t entityId);
    // Null when the connection has no entry for the entity.
    const krNetEntityRoute* FindEntityRoute(int32_t entityId) const;
    int32_t id[2];
    // The player the peer announced.
    uint64_t playerId = 0;

private:
    std::map<int32_t, krNetEntityRoute> routes_;
};

// The server side of a hosted direct session.
class krNetConnectionManager
{
public:
    void Poll(float dt, bool flag);
    // Queues a message on the connection of that pair, or on every
    // connection for the pair (0, 0).
    void SendReliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                      int32_t connection1, int32_t connection2);
    void SendUnreliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                        int32_t connection1, int32_t connection2);
    // Once per world step: receives and dispatches on every connection; at the
    // step's end, sends the queued reliable output.
    void ReceiveAll();
    void FlushAll();
    // Null when no connection has the pair.
    krNetConnection* FindConnection(int32_t connection1, int32_t connection2) const;
    // The first connection of that player; null when none.
    krNetConnection* FindConnection(uint64_t playerId) const;
    // The stand-in's way to a connection: one more client.
    krNetConnection& AddConnection(int32_t connection1, int32_t connection2);
    // Closes every connection and forgets them all; nothing to do without any.
    void DisconnectAll();
    const std::vector<std::unique_ptr<krNetConnection>>& GetConnections() const { return connections_; }
    krNetScene* scene = nullptr;

private:
    std::vector<std::unique_ptr<krNetConnection>> connections_;
};

// The client side of a joined direct session.
class krNetClientConnection
{
public:
    void Poll(float dt, bool flag);
    // Writes a message for the target to the server at once.
    void Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
    // Once per world step: receives and dispatches what the server sent.
    void Receive();
    // Opens the unreliable channel, announcing the number in its hello.
    void OpenUnreliable(int32_t udpNumber);
    krNetClientScene* scene = nullptr;
    // The number the server gave for the unreliable channel; 0 before.
    int32_t udpNumber = 0;
};

// Hears each poll: "server" or "client", the time step and the flag. An empty
// watcher (the default) hears nothing.
using krNetPollWatcher = std::function<void(std::string_view side, float dt, bool flag)>;
void SetNetPollWatcher(krNetPollWatcher watcher);

// Hears sends, receives, flushes and channel openings as lines: "SendReliable 5 0 1
// <message id> <size>", "SendUnreliable 5 0 1 <message id> <size>", "Send 1
// <message id> <size>", "BroadcastReliable 1 <message id> <size>", "Flush 5 0",
// "OpenUnreliable 42", "ReceiveAll", "Receive", "FlushAll", "DisconnectAll". Empty (the default):
// nobody.
using krNetCallWatcher = std::function<void(std::string_view call)>;
void SetNetCallWatcher(krNetCallWatcher watcher);

// Hears each reliable send to one connection with its bytes: the connection
// pair, the target, the message and the payload. Empty (the default): nobody.
using krNetSendWatcher = std::function<void(int32_t connection1, int32_t connection2, int32_t target,
                                            int32_t messageId, std::span<const uint8_t> payload)>;
void SetNetSendWatcher(krNetSendWatcher watcher);
