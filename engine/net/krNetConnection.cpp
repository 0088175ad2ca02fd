/*
 * Runs the host's side of one client connection. It keeps a reliable queue sent on the TCP stream,
 * an unreliable queue sent as one UDP datagram once the peer is associated, and a receive buffer
 * that reassembles stream packets and dispatches them. Queue picks the buffer, Append frames into
 * it, the flush methods drain it, and Unsent keeps partial writes in order. A reset goes through
 * Break to Disconnect, which closes the stream and drops the UDP path. A full queue or a closed
 * connection sets silence to kRemovalMark for removal at the next poll. Dispatch checks every
 * incoming message against the delivery gate.
 */
#include "engine/net/krNetConnection.h"

#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetPacket.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krPeerDelivery.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// The length of a packet with that payload, saturated where it cannot be framed.
int32_t NetConnectionPacketLength(size_t payloadSize)
{
    // The largest payload whose framed length still fits in an int32_t; anything larger saturates
    // to INT32_MAX, which exceeds any room Append can find.
    constexpr size_t kLargest = size_t(std::numeric_limits<int32_t>::max() - kNetPacketHeaderSize);
    return payloadSize > kLargest ? std::numeric_limits<int32_t>::max()
                                  : int32_t(payloadSize) + kNetPacketHeaderSize;
}

bool IsPowerOfTwo(int32_t count)
{
    // Clearing the lowest set bit leaves zero only for 1, 2, 4, 8 and so on, so drops 1, 2 and 4
    // are logged but drop 3 is not.
    return count > 0 && (count & (count - 1)) == 0;
}
} // namespace

krNetConnection::ReceiverEntry& krNetConnection::RegisterReceiver(int32_t entityId)
{
    // operator[] creates an empty entry for a new id and returns the existing entry for a repeated
    // one.
    return receivers[entityId];
}

bool krNetConnection::Append(uint8_t* buffer, int32_t& fill, int32_t capacity, const uint8_t* header,
                             std::span<const uint8_t> payload)
{
    const int32_t length = NetConnectionPacketLength(payload.size());
    // Nothing is written unless the whole packet fits, so a buffer never holds part of a packet.
    if (length > capacity - fill) return false;
    if (header)
    {
        std::memcpy(buffer + fill, header, kNetPacketHeaderSize);
        fill += kNetPacketHeaderSize;
    }
    if (!payload.empty()) std::memcpy(buffer + fill, payload.data(), payload.size());
    fill += int32_t(payload.size());
    return true;
}

void krNetConnection::Queue(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                            bool reliable)
{
    const int32_t length = NetConnectionPacketLength(payload.size());
    uint8_t header[kNetPacketHeaderSize];
    WriteNetPacketHeader(header, target, messageId, length - kNetPacketHeaderSize);
    if (!reliable)
    {
        // An unreliable packet too large for a datagram is dropped without ending the connection.
        if (length > kUnreliableCapacity) return;
        // Until the UDP path is known, unreliable packets keep their order on
        // the TCP stream, so that a stream never carries half a packet.
        uint8_t* buffer = IsAssociated() ? unreliableBuffer : reliableBuffer;
        int32_t& fill = IsAssociated() ? unreliableFill : reliableFill;
        const int32_t capacity = IsAssociated() ? kUnreliableCapacity : kReliableCapacity;
        if (Append(buffer, fill, capacity, header, payload)) return;
        // The chosen buffer is flushed once and the append retried; if it still fails, the
        // unreliable packet is lost.
        IsAssociated() ? FlushUnreliable() : FlushReliable();
        Append(buffer, fill, capacity, header, payload);
        return;
    }
    if (Append(reliableBuffer, reliableFill, kReliableCapacity, header, payload)) return;
    // A flush is only worth trying when something is queued; an empty buffer that refuses the
    // packet can never take it.
    if (reliableFill > 0)
    {
        FlushReliable();
        if (Append(reliableBuffer, reliableFill, kReliableCapacity, header, payload)) return;
    }
    // Still no room after the flush, so the connection is marked for removal instead of losing a
    // reliable packet.
    TerminateSoftly(length);
}

// A connection that cannot keep up is removed by the next poll; its stream stays open till then.
void krNetConnection::TerminateSoftly(int32_t length)
{
    manager->Log("Not enough room for %d bytes packet in TCP buffer for connection %d", length, pair[0]);
    silence = kRemovalMark;
    manager->Log("Soft terminating connection %s at TCP %d, UDP %d", addressText, int32_t(tcpPeer.port),
                 int32_t(udpPeer.port));
}

void krNetConnection::Unsent(uint8_t* buffer, int32_t& fill, int32_t sent)
{
    // Clamped, so a negative send count or one beyond the fill cannot move data outside the
    // buffer.
    sent = std::clamp(sent, 0, fill);
    std::memmove(buffer, buffer + sent, size_t(fill - sent));
    fill -= sent;
}

void krNetConnection::FlushReliable()
{
    if (reliableFill == 0 || !manager) return;
    const net::IoResult sent = manager->GetSockets().Send(tcpSocket, {reliableBuffer, size_t(reliableFill)});
    // A reset empties both queues and disconnects; Failed only logs and keeps the data for the
    // next flush.
    if (sent.error == net::IoError::Reset) return Break("reset while sending");
    if (sent.error == net::IoError::Failed)
    {
        manager->Log("Cannot flush TCP buffer for connection %d", pair[0]);
        return;
    }
    Unsent(reliableBuffer, reliableFill, sent.bytes);
}

void krNetConnection::FlushUnreliable()
{
    if (unreliableFill == 0 || !manager) return;
    if (!IsAssociated())
    {
        // Left over from a dropped UDP path: whole packets, on to the TCP stream.
        Append(reliableBuffer, reliableFill, kReliableCapacity, nullptr,
               {unreliableBuffer, size_t(unreliableFill)});
        // Cleared whether or not the append found room on the stream.
        unreliableFill = 0;
        return;
    }
    TakeUnreliableSend(
        manager->GetSockets().SendTo(udpSocket, {unreliableBuffer, size_t(unreliableFill)}, udpPeer));
}

void krNetConnection::TakeUnreliableSend(const net::IoResult& sent)
{
    if (sent.error == net::IoError::None)
    {
        // A datagram leaves whole or not at all.
        unreliableFill = 0;
        // Any successful datagram resets the failure clock.
        unreliableFailure = 0.0f;
        return;
    }
    // Below the limit, a failed datagram stays queued for the next flush.
    if (unreliableFailure > krNetConnectionManager::kUnreliableFailureLimit)
    {
        manager->Log("Cannot flush UDP buffer for connection %d for over 5 seconds", pair[0]);
        DropUnreliable();
    }
}

void krNetConnection::Flush()
{
    // Reliable first: a reset there disconnects, and the unreliable flush then finds its buffer
    // already empty.
    FlushReliable();
    FlushUnreliable();
}

void krNetConnection::DropUnreliable()
{
    if (!IsAssociated()) return;
    if (manager) manager->LogAndConsole("%s at UDP port %d disconnected", addressText, int32_t(udpPeer.port));
    // The handle is only forgotten here, not closed.
    udpSocket = net::kInvalidHandle;
}

void krNetConnection::Disconnect()
{
    // Queued data still goes out before the close. A reset during the flush re-enters here through
    // Break, which is why the open check follows.
    Flush();
    if (!IsOpen()) return; // the flush found the stream reset and closed it
    manager->LogAndConsole("%s at TCP port %d disconnected", addressText, int32_t(tcpPeer.port));
    manager->GetSockets().Close(tcpSocket);
    tcpSocket = net::kInvalidHandle;
    DropUnreliable();
    ClearReceivers();
    // The removal mark hands the connection to the manager's next poll.
    silence = kRemovalMark;
}

// Retrying a reset stream every step would only repeat the error until the time-out.
void krNetConnection::Break(const char* what)
{
    manager->Log("Connection %d %S", pair[0], what);
    // Emptied first, so Disconnect's flush sends nothing into the reset stream.
    reliableFill = 0;
    unreliableFill = 0;
    Disconnect();
}

int32_t krNetConnection::TakeReceived(const net::IoResult& received)
{
    // Closed since the read was made: what it brought is dropped.
    if (!IsOpen() || !manager) return 0;
    if (received.error == net::IoError::Reset)
    {
        Break("reset while receiving");
        return 0;
    }
    if (received.error != net::IoError::None) return 0;
    // -1 tells the caller the peer closed the stream; 0 means nothing was taken.
    if (received.bytes == 0) return -1;
    // Clamped to the room left, so bytes beyond capacity are dropped instead of written past the
    // buffer.
    receiveFill += std::clamp(received.bytes, 0, kReceiveCapacity - receiveFill);
    // Works through whole packets at the front, and stops once a receiver or a break has closed
    // the stream.
    while (receiveFill >= kNetPacketHeaderSize && IsOpen())
    {
        const int32_t length = ReadNetPacketWord(receiveBuffer + 8);
        // A bad length cannot be skipped in a stream, so the buffer is emptied and the connection
        // dropped.
        if (length < kNetPacketHeaderSize || length > kReceiveCapacity)
        {
            manager->Log("Packet length %d from connection %d is no packet", length, pair[0]);
            receiveFill = 0;
            Disconnect();
            break;
        }
        if (receiveFill < length) break;
        Dispatch(ReadNetPacketWord(receiveBuffer), ReadNetPacketWord(receiveBuffer + 4),
                 {receiveBuffer + kNetPacketHeaderSize, size_t(length - kNetPacketHeaderSize)});
        // Each packet is removed after dispatch; for example, 40 bytes holding a 16-byte packet
        // leave 24 at the front.
        std::memmove(receiveBuffer, receiveBuffer + length, size_t(receiveFill - length));
        receiveFill -= length;
    }
    return received.bytes;
}

void krNetConnection::Dispatch(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    // The gate checks the message id, the payload size and the client-to-host direction before
    // anything else.
    if (!PassesDeliveryGate(messageId, payload.size(), krDeliveryClientToHost))
    {
        // Counted, and told at the first drop and each time the count doubles.
        if (IsPowerOfTwo(++droppedPackets))
            manager->Log("Message %d of %d bytes from connection %d for %d dropped (%d so far)", messageId,
                         int32_t(payload.size()), pair[0], target, droppedPackets);
        return;
    }
    krMessageReceiver* receiver = nullptr;
    // In restricted mode, only a registered target whose list holds this message id receives it;
    // otherwise the scene finds the target by id.
    if (manager->IsRestricted())
    {
        const auto entry = receivers.find(target);
        if (entry == receivers.end() ||
            std::ranges::find(entry->second.messageIds, messageId) == entry->second.messageIds.end())
            return;
        receiver = entry->second.receiver;
    }
    else if (krNetScene* scene = manager->GetScene())
        receiver = scene->FindTarget(target);
    // Silence resets only for a message that got this far, so dropped messages do not keep a
    // connection alive.
    silence = 0.0f;
    // The connection's pair words are passed along with the message.
    DeliverFromPeer(receiver, messageId, payload, krDeliveryClientToHost, pair[0], pair[1]);
}
