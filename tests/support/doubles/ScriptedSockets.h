#pragma once
// Sockets of tests, driven by a script: each stream's reads come from a queue
// of steps (bytes, an error, the peer's close), "would block" once it is empty;
// sends take at most a cap of bytes or fail as queued, and what they took is
// kept; datagrams wait in queues with their source addresses. Nothing touches
// the system.
#include "platform/net/Sockets.h"

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace net
{

class ScriptedSockets final : public Sockets
{
public:
    struct Datagram
    {
        std::vector<uint8_t> bytes;
        Address address; // the source of a received one, the destination of a sent one
    };

    // A connected stream, a datagram socket, a listener: open, with nothing scripted.
    Handle AddSocket();
    // The listener's next Accept hands out a new stream from the peer.
    Handle QueueIncoming(Handle listener, const Address& peer);

    void QueueRead(Handle socket, std::vector<uint8_t> bytes);
    void QueueReadError(Handle socket, IoError error);
    void QueueClose(Handle socket); // the next read gives 0 bytes
    void QueueDatagram(Handle socket, std::vector<uint8_t> bytes, const Address& from);
    // The next send takes at most that many bytes (0: would block), or fails.
    void QueueSendCap(Handle socket, size_t bytes);
    void QueueSendError(Handle socket, IoError error);
    // Every send without a queued step takes at most that many bytes.
    void SetSendCap(Handle socket, size_t bytes);

    const std::vector<uint8_t>& Sent(Handle socket) const;
    const std::vector<Datagram>& SentDatagrams(Handle socket) const;
    int SendCalls(Handle socket) const;
    bool IsOpen(Handle socket) const;

    Handle Listen(const Address& address) override;
    Handle Accept(Handle listener, Address* peer) override;
    Handle Connect(const Address& address) override;
    Handle OpenDatagram(const Address& address) override;
    Address LocalAddress(Handle socket) const override;
    IoResult Send(Handle socket, std::span<const uint8_t> bytes) override;
    IoResult Receive(Handle socket, std::span<uint8_t> into) override;
    IoResult SendTo(Handle socket, std::span<const uint8_t> bytes, const Address& to) override;
    IoResult ReceiveFrom(Handle socket, std::span<uint8_t> into, Address* from) override;
    void Close(Handle socket) override;

private:
    struct Step
    {
        std::vector<uint8_t> bytes;
        IoError error = IoError::None;
        bool close = false;
        size_t cap = 0;
    };
    struct Socket
    {
        Address local;
        bool open = true;
        std::deque<Step> reads;
        std::deque<Step> sends;
        std::optional<size_t> sendCap;
        std::deque<Datagram> datagrams;
        std::deque<std::pair<Handle, Address>> incoming;
        std::vector<uint8_t> sent;
        std::vector<Datagram> sentDatagrams;
        int sendCalls = 0;
    };
    Socket* Find(Handle socket);
    const Socket* Find(Handle socket) const;
    // How many bytes the next send takes, or its error.
    IoResult NextSend(Socket& socket, size_t wanted);

    std::map<Handle, Socket> sockets_;
    Handle next_ = 100;
};

} // namespace net
