/*
 * Stands in for the platform socket layer with scripted, in-memory sockets kept in one map keyed
 * by handle. Tests first create sockets or queue steps (reads, closes, errors, datagrams, send
 * caps, incoming streams), then the code under test calls the Sockets overrides, which use up
 * those queues from the front. Send and SendTo share NextSend, so the per-socket cap, the queued
 * send steps and the call count behave the same for streams and datagrams. What was sent stays
 * readable after Close, because closing only clears a flag and never erases the entry.
 */
#include "tests/support/doubles/ScriptedSockets.h"

#include <algorithm>

namespace net
{
namespace
{
// Empty results for unknown handles, so the inspectors can always return a reference.
const std::vector<uint8_t> kNothingSent;
const std::vector<ScriptedSockets::Datagram> kNoDatagrams;
} // namespace

// Handles count up from next_, starting at 100. The local port is the handle truncated to 16 bits,
// so the first socket is loopback:100.
Handle ScriptedSockets::AddSocket()
{
    const Handle handle = next_++;
    sockets_[handle].local = {kLoopbackIp, static_cast<uint16_t>(handle)};
    return handle;
}

// The stream is created even when the listener is unknown; it then exists but no Accept will ever
// hand it out.
Handle ScriptedSockets::QueueIncoming(Handle listener, const Address& peer)
{
    const Handle stream = AddSocket();
    if (Socket* socket = Find(listener)) socket->incoming.emplace_back(stream, peer);
    return stream;
}

void ScriptedSockets::QueueRead(Handle socket, std::vector<uint8_t> bytes)
{
    if (Socket* found = Find(socket)) found->reads.push_back({std::move(bytes)});
}

void ScriptedSockets::QueueReadError(Handle socket, IoError error)
{
    if (Socket* found = Find(socket)) found->reads.push_back({{}, error});
}

void ScriptedSockets::QueueClose(Handle socket)
{
    if (Socket* found = Find(socket)) found->reads.push_back({{}, IoError::None, true});
}

void ScriptedSockets::QueueDatagram(Handle socket, std::vector<uint8_t> bytes, const Address& from)
{
    if (Socket* found = Find(socket)) found->datagrams.push_back({std::move(bytes), from});
}

// A cap of 0 makes that send report WouldBlock, unless the send is empty.
void ScriptedSockets::QueueSendCap(Handle socket, size_t bytes)
{
    if (Socket* found = Find(socket)) found->sends.push_back({{}, IoError::None, false, bytes});
}

void ScriptedSockets::QueueSendError(Handle socket, IoError error)
{
    if (Socket* found = Find(socket)) found->sends.push_back({{}, error});
}

void ScriptedSockets::SetSendCap(Handle socket, size_t bytes)
{
    if (Socket* found = Find(socket)) found->sendCap = bytes;
}

const std::vector<uint8_t>& ScriptedSockets::Sent(Handle socket) const
{
    const Socket* found = Find(socket);
    return found ? found->sent : kNothingSent;
}

const std::vector<ScriptedSockets::Datagram>& ScriptedSockets::SentDatagrams(Handle socket) const
{
    const Socket* found = Find(socket);
    return found ? found->sentDatagrams : kNoDatagrams;
}

// Counts only sends made while the socket is open, including those that fail or block.
int ScriptedSockets::SendCalls(Handle socket) const
{
    const Socket* found = Find(socket);
    return found ? found->sendCalls : 0;
}

bool ScriptedSockets::IsOpen(Handle socket) const
{
    const Socket* found = Find(socket);
    return found && found->open;
}

// The address is ignored, and so it is for Connect and OpenDatagram: every kind of socket starts
// alike.
Handle ScriptedSockets::Listen(const Address&)
{
    return AddSocket();
}

Handle ScriptedSockets::Accept(Handle listener, Address* peer)
{
    Socket* socket = Find(listener);
    // A closed listener hands out nothing, even if streams are still queued.
    if (!socket || !socket->open || socket->incoming.empty()) return kInvalidHandle;
    const auto [stream, address] = socket->incoming.front();
    socket->incoming.pop_front();
    if (peer) *peer = address;
    return stream;
}

Handle ScriptedSockets::Connect(const Address&)
{
    return AddSocket();
}

Handle ScriptedSockets::OpenDatagram(const Address&)
{
    return AddSocket();
}

Address ScriptedSockets::LocalAddress(Handle socket) const
{
    const Socket* found = Find(socket);
    return found ? found->local : Address{};
}

IoResult ScriptedSockets::NextSend(Socket& socket, size_t wanted)
{
    ++socket.sendCalls;
    // A queued step's cap overrides the standing cap. With neither, the whole request is taken.
    size_t cap = socket.sendCap.value_or(wanted);
    if (!socket.sends.empty())
    {
        const Step step = socket.sends.front();
        socket.sends.pop_front();
        // An error step consumes the call and reports 0 bytes, so Send appends nothing.
        if (step.error != IoError::None) return {0, step.error};
        cap = step.cap;
    }
    const size_t taken = std::min(cap, wanted);
    // For example, SetSendCap(4) with 10 bytes wanted gives 4. A cap of 0 with 10 wanted gives
    // WouldBlock. An empty send gives 0 and no error.
    if (taken == 0 && wanted > 0) return {0, IoError::WouldBlock};
    return {static_cast<int32_t>(taken), IoError::None};
}

IoResult ScriptedSockets::Send(Handle socket, std::span<const uint8_t> bytes)
{
    Socket* found = Find(socket);
    if (!found || !found->open) return {0, IoError::Failed};
    const IoResult result = NextSend(*found, bytes.size());
    // Only the bytes the send accepted are recorded, so a test sees what a real peer would have
    // received.
    found->sent.insert(found->sent.end(), bytes.begin(), bytes.begin() + result.bytes);
    return result;
}

IoResult ScriptedSockets::Receive(Handle socket, std::span<uint8_t> into)
{
    Socket* found = Find(socket);
    if (!found || !found->open) return {0, IoError::Failed};
    if (found->reads.empty()) return {0, IoError::WouldBlock};
    Step& step = found->reads.front();
    // Error and close steps are consumed whole. A close yields 0 bytes with no error, which is the
    // usual sign that the peer closed.
    if (step.error != IoError::None || step.close)
    {
        const IoResult result{0, step.error};
        found->reads.pop_front();
        return result;
    }
    const size_t count = std::min(step.bytes.size(), into.size());
    std::copy_n(step.bytes.begin(), count, into.begin());
    step.bytes.erase(step.bytes.begin(), step.bytes.begin() + static_cast<std::ptrdiff_t>(count));
    // A step larger than the buffer is read in pieces. For example, 10 queued bytes read into 4
    // give 4, then 4, then 2, and only then is the step popped.
    if (step.bytes.empty()) found->reads.pop_front();
    return {static_cast<int32_t>(count), IoError::None};
}

IoResult ScriptedSockets::SendTo(Handle socket, std::span<const uint8_t> bytes, const Address& to)
{
    Socket* found = Find(socket);
    if (!found || !found->open) return {0, IoError::Failed};
    const IoResult result = NextSend(*found, bytes.size());
    // A capped send records the truncated datagram. A blocked or failed send records none.
    if (result.error == IoError::None)
        found->sentDatagrams.push_back({{bytes.begin(), bytes.begin() + result.bytes}, to});
    return result;
}

IoResult ScriptedSockets::ReceiveFrom(Handle socket, std::span<uint8_t> into, Address* from)
{
    Socket* found = Find(socket);
    if (!found || !found->open) return {0, IoError::Failed};
    if (found->datagrams.empty()) return {0, IoError::WouldBlock};
    const Datagram datagram = std::move(found->datagrams.front());
    found->datagrams.pop_front();
    // Unlike Receive, the datagram is consumed whole, and bytes beyond the buffer are dropped.
    const size_t count = std::min(datagram.bytes.size(), into.size());
    std::copy_n(datagram.bytes.begin(), count, into.begin());
    if (from) *from = datagram.address;
    return {static_cast<int32_t>(count), IoError::None};
}

void ScriptedSockets::Close(Handle socket)
{
    // The entry stays in the map, so Sent and IsOpen keep answering. Later I/O on the socket
    // returns Failed.
    if (Socket* found = Find(socket)) found->open = false;
}

// Pointers into a std::map stay valid when other sockets are added, so callers may hold one across
// AddSocket.
ScriptedSockets::Socket* ScriptedSockets::Find(Handle socket)
{
    const auto found = sockets_.find(socket);
    return found == sockets_.end() ? nullptr : &found->second;
}

const ScriptedSockets::Socket* ScriptedSockets::Find(Handle socket) const
{
    const auto found = sockets_.find(socket);
    return found == sockets_.end() ? nullptr : &found->second;
}

} // namespace net
