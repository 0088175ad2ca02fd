/*
 * The client connection's poll, send, receive and channel opening do no network work here: each
 * only reports itself to one of two watchers, kept in function-local statics that the setters
 * replace. With no watcher set, every call does nothing.
 */
#include "engine/net/krNetSessionStandIn.h"

#include <string>
#include <utility>

namespace
{
// A function-local static, so the watcher exists on first use whatever order static objects are
// initialised in.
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

// Builds the call name followed by each number after a space, e.g. "Send 1 7 16" for target 1,
// message 7 and a 16-byte payload; nothing is formatted while no watcher is set.
template <class... Numbers> void TellNetCall(std::string_view call, Numbers... numbers)
{
    if (!NetCallWatcher()) return;
    std::string line(call);
    ((line += ' ', line += std::to_string(numbers)), ...);
    NetCallWatcher()(line);
}
} // namespace

void krNetClientConnection::Poll(float dt, bool flag)
{
    TellNetPoll("client", dt, flag);
}

void krNetClientConnection::Receive()
{
    TellNetCall("Receive");
}

void SetNetPollWatcher(krNetPollWatcher watcher)
{
    NetPollWatcher() = std::move(watcher);
}

void krNetClientConnection::OpenUnreliable(int32_t number)
{
    TellNetCall("OpenUnreliable", number);
}

void SetNetCallWatcher(krNetCallWatcher watcher)
{
    NetCallWatcher() = std::move(watcher);
}

void krNetClientConnection::Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    // Reports the payload's size only, never its bytes.
    TellNetCall("Send", target, messageId, payload.size());
}
