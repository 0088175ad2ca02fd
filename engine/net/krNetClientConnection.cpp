/*
 * Runs the client end of a direct session over one TCP stream and one UDP socket, both owned by
 * the connection and closed through CloseSocketPair. Poll drives everything: while searching it
 * only reads discovery datagrams; once joined, it receives, flushes the send queue and counts
 * silence, and End closes the sockets at the limit and tells the scene. Received bytes go through
 * DeliverPackets, which takes the session's own token packet first and passes every other packet
 * to DeliverFromPeer. Sends are framed into one bounded queue and written only on the stream.
 */
#include "engine/net/krNetClientConnection.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krDirectDatagrams.h"
#include "engine/net/krNetPacket.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krNetSessionMessages.h"
#include "engine/net/krPeerDelivery.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

// Searching is decided by the absence of a stream; a connection built with a stream queues its
// login at once, so the login is the first packet it sends.
krNetClientConnection::krNetClientConnection(net::Sockets& sockets, const krNetClientSetup& setup)
    : sockets_(sockets), tcp_(setup.stream), udp_(setup.discovery), server_(setup.server),
      searching_(setup.stream == net::kInvalidHandle),
      tcpBuffer_(std::make_unique_for_overwrite<uint8_t[]>(kReceiveCapacity)),
      udpBuffer_(std::make_unique_for_overwrite<uint8_t[]>(kReceiveCapacity)),
      sendBuffer_(std::make_unique_for_overwrite<uint8_t[]>(kSendCapacity))
{
    if (IsOpen()) SendLogin();
}

void krNetClientConnection::SendLogin()
{
    const std::array<uint8_t, kDirectLoginPacketSize> login = WriteDirectLogin();
    // Send writes its own header, so only the bytes after the header built by WriteDirectLogin are
    // passed.
    const std::span<const uint8_t> payload = std::span(login).subspan(kNetPacketHeaderSize);
    Send(0, krDirectLogin::ClassId, payload);
}

bool krNetClientConnection::TakeSessionPacket(int32_t target, int32_t messageId,
                                              std::span<const uint8_t> payload, bool stream)
{
    // Only target 1 with krDirectToken counts as a session packet. True means the caller does not
    // deliver it, even when it came by UDP or had the wrong size.
    if (target != 1 || messageId != krDirectToken::ClassId) return false;
    // Only the server's stream hands out the token, once.
    if (stream && token_ == 0 && payload.size() == size_t(kDirectTokenSize))
        token_ = ReadDirectToken(payload.first<kDirectTokenSize>());
    return true;
}

krNetClientConnection::~krNetClientConnection()
{
    CloseSocketPair();
}

void krNetClientConnection::CloseSocketPair()
{
    // Each handle is reset after closing, so a later call, such as the destructor after End,
    // closes nothing twice.
    for (net::Handle* socket : {&tcp_, &udp_})
    {
        if (*socket != net::kInvalidHandle) sockets_.Close(*socket);
        *socket = net::kInvalidHandle;
    }
}

void krNetClientConnection::Poll(float dt, bool receive)
{
    if (searching_)
    {
        ReceiveDiscovery(dt);
        return;
    }
    // The receive runs first, so a stream close found this frame has already set streamClosed_
    // before FlushSends decides whether to reset the silence.
    if (receive) Receive();
    FlushSends();
    if (!IsOpen()) return;
    // Only a successful flush sets silence back. With 0.016 s frames and no send, End runs after
    // about 1,875 polls.
    silence_ += dt;
    if (silence_ >= kSilenceLimit) End();
}

void krNetClientConnection::End()
{
    CloseSocketPair();
    if (!scene) return;
    // Entity 1 gets both the disconnect and the logout messages, with the same one-byte payload.
    uint8_t event = kSessionEventByte;
    scene->DeliverMessage(1, krDisconnectMessage::ClassId, &event, 1);
    scene->DeliverMessage(1, krMPLogout::ClassId, &event, 1);
}

void krNetClientConnection::Receive()
{
    ReceiveStream();
    ReceiveDatagrams();
}

void krNetClientConnection::ReceiveStream()
{
    // Reads until an error result comes back, so one poll drains what is waiting on the stream.
    while (IsOpen() && !failed_)
    {
        const net::IoResult received =
            sockets_.Receive(tcp_, {tcpBuffer_.get() + tcpFill_, size_t(kReceiveCapacity - tcpFill_)});
        if (received.error != net::IoError::None) return;
        if (received.bytes == 0)
        {
            // A closed stream reads zero bytes at every poll: raised to the
            // mark, not set back to it, so the session still ends.
            silence_ = std::max(silence_, kClosedSilence);
            streamClosed_ = true;
            return;
        }
        tcpFill_ += received.bytes;
        // DeliverPackets returns the bytes used by whole packets, and the head of a partial packet
        // moves to the front. Example: 20 bytes holding a 16-byte packet and 4 bytes of the next
        // leave tcpFill_ at 4.
        const int32_t used = DeliverPackets(tcpBuffer_.get(), tcpFill_, true);
        if (failed_) return;
        std::memmove(tcpBuffer_.get(), tcpBuffer_.get() + used, size_t(tcpFill_ - used));
        tcpFill_ -= used;
    }
}

// Each datagram on its own: a bad one cannot take the ones after it along.
void krNetClientConnection::ReceiveDatagrams()
{
    while (!searching_ && HasUnreliable() && !failed_)
    {
        net::Address from;
        const net::IoResult received =
            sockets_.ReceiveFrom(udp_, {udpBuffer_.get(), size_t(kReceiveCapacity)}, &from);
        if (received.error != net::IoError::None || received.bytes == 0) return;
        // Only the server's datagrams count, as on a socket connected to it.
        if (from.ip != server_.ip || from.port != server_.port) continue;
        // Each datagram is parsed from offset 0 and any trailing partial bytes are dropped. With
        // stream false, a bad length ends only this datagram and does not fail the session.
        DeliverPackets(udpBuffer_.get(), received.bytes, false);
    }
}

int32_t krNetClientConnection::DeliverPackets(const uint8_t* bytes, int32_t count, bool stream)
{
    int32_t used = 0;
    while (count - used >= kNetPacketHeaderSize)
    {
        const uint8_t* packet = bytes + used;
        const int32_t length = ReadNetPacketWord(packet + 8);
        // The length word includes the header, so a shorter value cannot be a packet. A stream
        // cannot skip past a bad length, which is why only the stream fails.
        if (length < kNetPacketHeaderSize || length > kReceiveCapacity)
        {
            if (stream) Fail("a packet length outside the buffer");
            return used;
        }
        // A partial packet stops the loop, and the caller keeps it for the next read.
        if (count - used < length) return used;
        // Counted as used before it is handed on, so the early return below still removes it from
        // the buffer.
        used += length;
        const int32_t target = ReadNetPacketWord(packet);
        const int32_t messageId = ReadNetPacketWord(packet + 4);
        const std::span<const uint8_t> payload{packet + kNetPacketHeaderSize,
                                               size_t(length - kNetPacketHeaderSize)};
        if (TakeSessionPacket(target, messageId, payload, stream) || !scene) continue;
        // Every other packet goes to the scene's target for its id, marked host to client with
        // both pair words 0.
        DeliverFromPeer(scene->FindTarget(target), messageId, payload, krDeliveryHostToClient, 0, 0);
        // A receiver may have ended the session.
        if (stream && (!IsOpen() || failed_)) return used;
    }
    return used;
}

void krNetClientConnection::Fail(const char* why)
{
    krConsoleHub::Printf("Connection to the server broken: %s", why);
    // With the buffers dropped and silence at the limit, the next Poll reaches End, and failed_
    // stops every read and send until then.
    tcpFill_ = 0;
    sendFill_ = 0;
    failed_ = true;
    silence_ = kSilenceLimit;
}

void krNetClientConnection::Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    if (!IsOpen() || failed_) return;
    // Room left after this packet's header; this is negative when the queue already holds more
    // than the capacity minus one header.
    const int32_t room = kSendCapacity - sendFill_ - kNetPacketHeaderSize;
    if (room < 0 || payload.size() > size_t(room))
    {
        Fail("too much unsent data");
        return;
    }
    WriteNetPacketHeader(sendBuffer_.get() + sendFill_, target, messageId, int32_t(payload.size()));
    if (!payload.empty())
        std::memcpy(sendBuffer_.get() + sendFill_ + kNetPacketHeaderSize, payload.data(), payload.size());
    sendFill_ += kNetPacketHeaderSize + int32_t(payload.size());
    FlushSends();
}

void krNetClientConnection::FlushSends()
{
    if (sendFill_ == 0 || !IsOpen() || failed_) return;
    // A partial write keeps the rest at the front, so packets leave in the order they were queued.
    const net::IoResult sent = sockets_.Send(tcp_, {sendBuffer_.get(), size_t(sendFill_)});
    // Errors are not told: an unanswered server ends the session by the silence limit.
    if (sent.error != net::IoError::None) return;
    // After the server closes its side, sends no longer reset silence, so the 25 s mark runs on to
    // 30 within 5 s.
    if (!streamClosed_) silence_ = 0.0f;
    std::memmove(sendBuffer_.get(), sendBuffer_.get() + sent.bytes, size_t(sendFill_ - sent.bytes));
    sendFill_ -= sent.bytes;
}

void krNetClientConnection::ReceiveDiscovery(float dt)
{
    sinceReceptionLine_ += dt;
    // At most 64 datagrams per poll; the loop also stops if a receiver joins during it.
    for (int32_t i = 0; i < kDatagramsPerPoll && searching_ && HasUnreliable(); ++i)
    {
        net::Address from;
        const net::IoResult received =
            sockets_.ReceiveFrom(udp_, {udpBuffer_.get(), size_t(kReceiveCapacity)}, &from);
        if (received.error != net::IoError::None) return;
        // The console line appears at most once a second. Starting the counter at the interval
        // lets the first datagram print it.
        if (sinceReceptionLine_ >= kReceptionLineInterval)
        {
            krConsoleHub::Printf("Receiving broadcast message");
            sinceReceptionLine_ = 0.0f;
        }
        std::optional<krServerInfo> info =
            ReadDiscoveryDatagram({udpBuffer_.get(), size_t(received.bytes)}, from);
        // The record goes to entity 1 as the raw bytes of the struct; datagrams of any other size
        // are skipped without a line.
        if (info && scene) scene->DeliverMessage(1, krServerMessage::ClassId, &*info, int32_t(sizeof *info));
    }
}

bool krNetClientConnection::Join(const net::Address& server)
{
    const net::Handle stream = sockets_.Connect(server);
    // Nothing has changed yet, so a failed connect leaves the search running.
    if (stream == net::kInvalidHandle) return false;
    tcp_ = stream;
    server_ = server;
    // The broadcasts are of no more use; the UDP path opens once the server confirms.
    if (udp_ != net::kInvalidHandle) sockets_.Close(udp_);
    udp_ = net::kInvalidHandle;
    searching_ = false;
    silence_ = 0.0f;
    streamClosed_ = false;
    SendLogin();
    return true;
}

void krNetClientConnection::OpenUnreliable(int32_t id)
{
    // The old socket is closed whatever the new one's result, so a failed open leaves no UDP path.
    const net::Handle socket = sockets_.OpenDatagram({});
    if (udp_ != net::kInvalidHandle) sockets_.Close(udp_);
    udp_ = socket;
    if (socket == net::kInvalidHandle)
    {
        krConsoleHub::Printf("Failed opening UDP connection");
        return;
    }
    // Sent once to the server's address with the token as it stands now, which is 0 if the stream
    // has not yet handed one out.
    const bool sent = sockets_.SendTo(socket, WriteUdpHello(id, token_), server_).error == net::IoError::None;
    krConsoleHub::Printf(sent ? "Opening UDP connection" : "Failed opening UDP connection");
}
