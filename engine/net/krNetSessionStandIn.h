#pragma once
// Stand-in for the client side of the direct session until it is built: a
// connection whose polls, sends and receives only tell the watchers. Delete
// when the direct client lands.
#include "engine/net/krNetScene.h"

#include <functional>
#include <span>
#include <string_view>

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

// Hears each poll: "client", the time step and the flag. An empty
// watcher (the default) hears nothing.
using krNetPollWatcher = std::function<void(std::string_view side, float dt, bool flag)>;
void SetNetPollWatcher(krNetPollWatcher watcher);

// Hears sends, receives and channel openings as lines: "Send 1 <message id>
// <size>", "OpenUnreliable 42", "Receive". Empty (the default): nobody.
using krNetCallWatcher = std::function<void(std::string_view call)>;
void SetNetCallWatcher(krNetCallWatcher watcher);
