#pragma once
// IPv4 sockets for the direct session: TCP and UDP, non-blocking throughout.
// Every call answers at once; "would block" and every error count as nothing
// moved, and a reset or broken pipe is told apart so that callers can give up
// on the peer at once. Backends: the system's sockets and the scripted sockets
// of tests. Not thread-safe: one thread drives a backend.
#include <cstdint>
#include <span>

namespace net
{

using Handle = int32_t;
inline constexpr Handle kInvalidHandle = -1;

// Address and port in host byte order.
struct Address
{
    uint32_t ip = 0;
    uint16_t port = 0;
    bool operator==(const Address&) const = default;
};

inline constexpr uint32_t kLoopbackIp = 0x7F000001;

enum class IoError
{
    None,
    WouldBlock, // nothing moved; try again later
    Reset,      // the peer reset the connection or the pipe broke
    Failed,     // any other error
};

// Bytes moved, or the error; bytes 0 without an error on a TCP read is the
// peer's orderly close.
struct IoResult
{
    int32_t bytes = 0;
    IoError error = IoError::None;
};

// One datagram of several sent together.
struct OutgoingDatagram
{
    std::span<const uint8_t> bytes;
    Address to;
};

// One read of several made together: up to into.size() bytes from the socket.
struct IncomingRead
{
    Handle socket = kInvalidHandle;
    std::span<uint8_t> into;
};

class Sockets
{
public:
    virtual ~Sockets() = default;

    // A listening TCP socket bound to the address (port 0: any); invalid on failure.
    virtual Handle Listen(const Address& address) = 0;
    // The next waiting connection, TCP no-delay, with its peer; invalid when none waits.
    virtual Handle Accept(Handle listener, Address* peer) = 0;
    // A TCP connection to the address, no-delay; invalid on failure.
    virtual Handle Connect(const Address& address) = 0;
    // A TCP connection to the address, no-delay, begun without waiting for
    // it: until it is made, sends and reads would block, and once it fails
    // they fail. Invalid when it cannot even begin.
    virtual Handle BeginConnect(const Address& address) { return Connect(address); }
    // A UDP socket bound to the address, allowed to broadcast, with the
    // address reusable so several programs on one machine hear one broadcast.
    virtual Handle OpenDatagram(const Address& address) = 0;
    // The address the socket is bound to; zero when unknown.
    virtual Address LocalAddress(Handle socket) const = 0;
    virtual IoResult Send(Handle socket, std::span<const uint8_t> bytes) = 0;
    virtual IoResult Receive(Handle socket, std::span<uint8_t> into) = 0;
    virtual IoResult SendTo(Handle socket, std::span<const uint8_t> bytes, const Address& to) = 0;
    virtual IoResult ReceiveFrom(Handle socket, std::span<uint8_t> into, Address* from) = 0;
    // The datagrams in order from one socket, each as SendTo sends it, with as
    // few calls as the backend can; results[i] answers datagrams[i].
    virtual void SendEach(Handle socket, std::span<const OutgoingDatagram> datagrams,
                          std::span<IoResult> results)
    {
        for (size_t i = 0; i < datagrams.size() && i < results.size(); ++i)
            results[i] = SendTo(socket, datagrams[i].bytes, datagrams[i].to);
    }
    // The reads, each as Receive makes it, with as few calls as the backend
    // can; results[i] answers reads[i]. A backend may look first which
    // sockets have something and answer "would block" for the others unread.
    virtual void ReceiveEach(std::span<const IncomingRead> reads, std::span<IoResult> results)
    {
        for (size_t i = 0; i < reads.size() && i < results.size(); ++i)
            results[i] = Receive(reads[i].socket, reads[i].into);
    }
    virtual void Close(Handle socket) = 0;
    // In one look, without waiting: readable[i] = 1 when sockets[i] has
    // something for a read or an accept (data, a connection, a close or an
    // error), else 0. Invalid handles are never readable. A backend that
    // cannot tell answers 1 for every valid one, so that a caller reads them all.
    virtual void FindReadable(std::span<const Handle> sockets, std::span<uint8_t> readable)
    {
        for (size_t i = 0; i < sockets.size() && i < readable.size(); ++i)
            readable[i] = sockets[i] != kInvalidHandle ? 1 : 0;
    }
};

// The system's sockets; one for the program.
Sockets& SystemSockets();

} // namespace net
