/*
 * Implements Sockets on the POSIX calls for IPv4. Each socket made here is non-blocking, set
 * either by accept4 or by Finished, which closes the socket when any step fails. Each call is
 * retried while EINTR interrupts it, and ErrorKind sorts errno into IoError. Datagram batches go
 * through sendmmsg. Batches of reads go through a ReadRing made on first use, or through a poll
 * that skips empty sockets when no ring opens. One instance serves the program, and creating it
 * ignores SIGPIPE.
 */
#include "platform/net/ReadRing.h"
#include "platform/net/Sockets.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace net
{
namespace
{

// Takes host byte order in and gives network byte order out; FromSystemAddress does the reverse.
sockaddr_in ToSystemAddress(const Address& address)
{
    sockaddr_in system{};
    system.sin_family = AF_INET;
    system.sin_port = htons(address.port);
    system.sin_addr.s_addr = htonl(address.ip);
    return system;
}

Address FromSystemAddress(const sockaddr_in& system)
{
    return {ntohl(system.sin_addr.s_addr), ntohs(system.sin_port)};
}

// ENOTCONN and ECONNABORTED also count as Reset, so a caller drops a peer whose connection is
// gone, however it ended.
IoError ErrorKind(int error)
{
    if (error == EAGAIN || error == EWOULDBLOCK) return IoError::WouldBlock;
    if (error == ECONNRESET || error == EPIPE || error == ENOTCONN || error == ECONNABORTED)
        return IoError::Reset;
    return IoError::Failed;
}

// Runs a call again while a signal interrupts it.
template <class Call> ssize_t Retried(Call call)
{
    ssize_t result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

// Reads errno straight after the call, before anything else can change it.
IoResult Result(ssize_t result)
{
    if (result < 0) return {0, ErrorKind(errno)};
    return {static_cast<int32_t>(result), IoError::None};
}

// Adds O_NONBLOCK to the flags already set instead of replacing them.
bool MakeNonBlocking(int socket)
{
    const int flags = fcntl(socket, F_GETFL, 0);
    return flags >= 0 && fcntl(socket, F_SETFL, flags | O_NONBLOCK) == 0;
}

// The result is not checked, and a socket whose option fails is still used.
void SetOption(int socket, int level, int option)
{
    const int on = 1;
    setsockopt(socket, level, option, &on, sizeof on);
}

// Every socket maker ends here. A failed step closes the socket so no descriptor stays open, and a
// good socket is made non-blocking, which fails the whole call if it fails.
Handle Finished(int socket, bool ok)
{
    if (ok && MakeNonBlocking(socket)) return socket;
    close(socket);
    return kInvalidHandle;
}

bool Bind(int socket, const Address& address)
{
    const sockaddr_in system = ToSystemAddress(address);
    return bind(socket, reinterpret_cast<const sockaddr*>(&system), sizeof system) == 0;
}

class PosixSockets final : public Sockets
{
public:
    // A send to a reset peer must come back as an error, not end the process.
    PosixSockets() { std::signal(SIGPIPE, SIG_IGN); }

    Handle Listen(const Address& address) override
    {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (socket < 0) return kInvalidHandle;
        // SO_REUSEADDR lets a restarted program bind a port whose old connections still linger.
        SetOption(socket, SOL_SOCKET, SO_REUSEADDR);
        return Finished(socket, Bind(socket, address) && listen(socket, SOMAXCONN) == 0);
    }

    Handle Accept(Handle listener, Address* peer) override
    {
        sockaddr_in system{};
        socklen_t length = sizeof system;
        // SOCK_NONBLOCK makes the new socket non-blocking in the same call. EAGAIN, meaning no
        // connection is waiting, gives an invalid handle.
        const int socket = static_cast<int>(Retried(
            [&] { return accept4(listener, reinterpret_cast<sockaddr*>(&system), &length, SOCK_NONBLOCK); }));
        if (socket < 0) return kInvalidHandle;
        SetOption(socket, IPPROTO_TCP, TCP_NODELAY);
        if (peer) *peer = FromSystemAddress(system);
        return socket;
    }

    Handle Connect(const Address& address) override
    {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (socket < 0) return kInvalidHandle;
        SetOption(socket, IPPROTO_TCP, TCP_NODELAY);
        const sockaddr_in system = ToSystemAddress(address);
        // The socket is still blocking here, so connect waits until the connection is made or
        // fails; only afterwards is the socket made non-blocking.
        const ssize_t connected = Retried(
            [&] { return connect(socket, reinterpret_cast<const sockaddr*>(&system), sizeof system); });
        return Finished(socket, connected == 0);
    }

    Handle BeginConnect(const Address& address) override
    {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        if (socket < 0) return kInvalidHandle;
        SetOption(socket, IPPROTO_TCP, TCP_NODELAY);
        // The socket is made non-blocking before connect, so connect returns at once with
        // EINPROGRESS while the connection is under way.
        if (!MakeNonBlocking(socket)) return Finished(socket, false);
        const sockaddr_in system = ToSystemAddress(address);
        // Interrupted, it goes on by itself: asking again would only say so.
        const int connected = connect(socket, reinterpret_cast<const sockaddr*>(&system), sizeof system);
        return Finished(socket, connected == 0 || errno == EINPROGRESS || errno == EINTR);
    }

    Handle OpenDatagram(const Address& address) override
    {
        const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (socket < 0) return kInvalidHandle;
        SetOption(socket, SOL_SOCKET, SO_BROADCAST);
        SetOption(socket, SOL_SOCKET, SO_REUSEADDR);
        // SO_REUSEPORT, together with SO_REUSEADDR, lets several programs bind the same UDP port.
        SetOption(socket, SOL_SOCKET, SO_REUSEPORT);
        return Finished(socket, Bind(socket, address));
    }

    Address LocalAddress(Handle socket) const override
    {
        sockaddr_in system{};
        socklen_t length = sizeof system;
        if (getsockname(socket, reinterpret_cast<sockaddr*>(&system), &length) != 0) return {};
        return FromSystemAddress(system);
    }

    IoResult Send(Handle socket, std::span<const uint8_t> bytes) override
    {
        // MSG_NOSIGNAL keeps a send on a broken connection from raising SIGPIPE, independently of
        // the handler set in the constructor.
        return Result(Retried([&] { return send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL); }));
    }

    IoResult Receive(Handle socket, std::span<uint8_t> into) override
    {
        return Result(Retried([&] { return recv(socket, into.data(), into.size(), 0); }));
    }

    IoResult SendTo(Handle socket, std::span<const uint8_t> bytes, const Address& to) override
    {
        const sockaddr_in system = ToSystemAddress(to);
        return Result(Retried(
            [&]
            {
                return sendto(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&system), sizeof system);
            }));
    }

    IoResult ReceiveFrom(Handle socket, std::span<uint8_t> into, Address* from) override
    {
        sockaddr_in system{};
        socklen_t length = sizeof system;
        const IoResult result = Result(Retried(
            [&] {
                return recvfrom(socket, into.data(), into.size(), 0, reinterpret_cast<sockaddr*>(&system),
                                &length);
            }));
        // from is filled only when a datagram actually arrived.
        if (result.error == IoError::None && from) *from = FromSystemAddress(system);
        return result;
    }

    void SendEach(Handle socket, std::span<const OutgoingDatagram> datagrams,
                  std::span<IoResult> results) override
    {
        // Batches of 64 keep the address, piece and header arrays small enough for the stack.
        constexpr size_t kBatch = 64;
        const size_t count = std::min(datagrams.size(), results.size());
        size_t next = 0;
        while (next < count)
        {
            const size_t batch = std::min(kBatch, count - next);
            sockaddr_in addresses[kBatch];
            iovec pieces[kBatch];
            mmsghdr messages[kBatch];
            for (size_t i = 0; i < batch; ++i)
            {
                const OutgoingDatagram& datagram = datagrams[next + i];
                addresses[i] = ToSystemAddress(datagram.to);
                // The iovec field is not const, but sendmmsg only reads these bytes.
                pieces[i] = {const_cast<uint8_t*>(datagram.bytes.data()), datagram.bytes.size()};
                messages[i] = {};
                messages[i].msg_hdr.msg_name = &addresses[i];
                messages[i].msg_hdr.msg_namelen = sizeof addresses[i];
                messages[i].msg_hdr.msg_iov = &pieces[i];
                messages[i].msg_hdr.msg_iovlen = 1;
            }
            int sent;
            do
                sent = sendmmsg(socket, messages, unsigned(batch), MSG_NOSIGNAL);
            while (sent < 0 && errno == EINTR);
            if (sent <= 0)
            {
                // The first one failed: told as its own, and the rest are tried after it.
                results[next] = {0, sent < 0 ? ErrorKind(errno) : IoError::WouldBlock};
                ++next;
                continue;
            }
            // sendmmsg returns how many datagrams of the batch went out. With 64 queued and 10
            // sent, results 0 to 9 are filled and the next round starts at the 11th.
            for (int i = 0; i < sent; ++i)
                results[next + size_t(i)] = {static_cast<int32_t>(messages[i].msg_len), IoError::None};
            next += size_t(sent);
        }
    }

    void ReceiveEach(std::span<const IncomingRead> reads, std::span<IoResult> results) override
    {
        const size_t count = std::min(reads.size(), results.size());
        if (!ring_) ring_ = std::make_unique<ReadRing>();
        // A ring that failed to open stays closed, so later calls go straight to the poll path
        // without trying again.
        if (!ring_->IsOpen())
        {
            // Without a ring, a look spares the calls on streams with nothing.
            handles_.clear();
            for (size_t i = 0; i < count; ++i)
                handles_.push_back(reads[i].socket);
            readable_.resize(count);
            FindReadable(handles_, readable_);
            for (size_t i = 0; i < count; ++i)
                results[i] =
                    readable_[i] ? Receive(reads[i].socket, reads[i].into) : IoResult{0, IoError::WouldBlock};
            return;
        }
        // The ring answers with bytes or a negated errno; negating it back lets ErrorKind sort it
        // like the errno of a direct call.
        answers_.resize(count);
        ring_->ReadEach(reads.first(count), answers_);
        for (size_t i = 0; i < count; ++i)
            results[i] =
                answers_[i] < 0 ? IoResult{0, ErrorKind(-answers_[i])} : IoResult{answers_[i], IoError::None};
    }

    void Close(Handle socket) override
    {
        // An invalid handle is skipped, so closing a socket that never opened has no effect.
        if (socket != kInvalidHandle) close(socket);
    }

    void FindReadable(std::span<const Handle> sockets, std::span<uint8_t> readable) override
    {
        // One poll call for each batch; a negative descriptor is left out by poll itself.
        constexpr size_t kBatch = 64;
        const size_t count = std::min(sockets.size(), readable.size());
        // Each poll call covers at most 64 descriptors, so 150 sockets take calls of 64, 64 and
        // 22.
        for (size_t first = 0; first < count; first += kBatch)
        {
            const size_t batch = std::min(kBatch, count - first);
            pollfd watched[kBatch];
            for (size_t i = 0; i < batch; ++i)
                watched[i] = {sockets[first + i], POLLIN, 0};
            int result;
            // A timeout of 0 makes poll only look, never wait.
            do
                result = poll(watched, nfds_t(batch), 0);
            while (result < 0 && errno == EINTR);
            // A failed poll marks every valid socket readable, as a backend that cannot tell must.
            // POLLERR and POLLHUP count too, so the following read sees the error or the close.
            for (size_t i = 0; i < batch; ++i)
                readable[first + i] =
                    sockets[first + i] != kInvalidHandle &&
                            (result < 0 || (watched[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0)
                        ? 1
                        : 0;
        }
    }

private:
    // Made at the first batch of reads, so a program without network keeps no ring.
    std::unique_ptr<ReadRing> ring_;
    // Kept between calls so each batch reuses their storage instead of allocating.
    std::vector<int32_t> answers_;
    std::vector<Handle> handles_;
    std::vector<uint8_t> readable_;
};

} // namespace

Sockets& SystemSockets()
{
    // Made on the first call, and SIGPIPE is ignored from then on.
    static PosixSockets sockets;
    return sockets;
}

} // namespace net
