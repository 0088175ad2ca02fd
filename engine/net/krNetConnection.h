#pragma once
// One admitted client of the direct session's server: its TCP stream, its UDP
// path once associated, a reliable and an unreliable send buffer, the receive
// buffer that reassembles packets, and the receivers that restricted delivery
// lets its packets reach. Main thread only; no call waits.
#include "engine/core/base/krString.h"
#include "platform/net/Sockets.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

class krMessageReceiver;
class krNetConnectionManager;

class krNetConnection
{
public:
    static constexpr int32_t kReceiveCapacity = 1024;
    static constexpr int32_t kReliableCapacity = 65536;
    static constexpr int32_t kUnreliableCapacity = 4096;
    // A silence counter at this value has the next poll remove the record.
    static constexpr float kRemovalMark = 10000000.0f;

    // What restricted delivery lets through to one entity id.
    struct ReceiverEntry
    {
        krMessageReceiver* receiver = nullptr; // not owned
        std::vector<int32_t> messageIds;
    };

    // The entry for the entity, made empty when missing.
    ReceiverEntry& RegisterReceiver(int32_t entityId);
    void FlushUnreliable();
    // What became of the datagram of the whole unreliable buffer, sent to the
    // peer from the associated socket.
    void TakeUnreliableSend(const net::IoResult& sent);
    bool HasDatagramToSend() const { return unreliableFill > 0 && IsAssociated(); }
    std::span<const uint8_t> UnreliableBytes() const { return {unreliableBuffer, size_t(unreliableFill)}; }
    void FlushReliable();
    void Flush();

    // Frames and queues one packet; a reliable one that finds no room after a
    // flush terminates the connection softly.
    void Queue(int32_t target, int32_t messageId, std::span<const uint8_t> payload, bool reliable);
    // Flushes, closes the TCP stream, drops the UDP path and marks the record for removal.
    void Disconnect();
    void DropUnreliable();
    void ClearReceivers() { receivers.clear(); }
    // Where the next read of the stream lands.
    std::span<uint8_t> ReceiveSpace()
    {
        return {receiveBuffer + receiveFill, size_t(kReceiveCapacity - receiveFill)};
    }
    // Takes one read into ReceiveSpace and hands on every whole packet: what
    // arrived, 0 when nothing did, on an error or once the record is closed,
    // -1 when the peer closed.
    int32_t TakeReceived(const net::IoResult& received);
    void Dispatch(int32_t target, int32_t messageId, std::span<const uint8_t> payload);

    bool IsOpen() const { return tcpSocket != net::kInvalidHandle; }
    bool IsAssociated() const { return udpSocket != net::kInvalidHandle; }

    krNetConnectionManager* manager = nullptr;
    net::Handle tcpSocket = net::kInvalidHandle;
    // The manager's shared UDP socket once associated; never closed through the record.
    net::Handle udpSocket = net::kInvalidHandle;
    net::Address tcpPeer;
    net::Address udpPeer;
    float unreliableFailure = 0.0f;
    // Seconds since admission, while no UDP hello has come.
    float sinceAdmission = 0.0f;
    int32_t pair[2] = {0, 0};
    // What the UDP hello for this connection must carry; handed out on its stream.
    uint64_t token = 0;
    krString addressText;
    std::map<int32_t, ReceiverEntry> receivers;
    float silence = 0.0f;
    // Packets the delivery gate refused.
    int32_t droppedPackets = 0;
    int32_t receiveFill = 0;
    int32_t reliableFill = 0;
    int32_t unreliableFill = 0;
    // Left uninitialised: only the filled bytes are ever read.
    uint8_t receiveBuffer[kReceiveCapacity];
    uint8_t reliableBuffer[kReliableCapacity];
    uint8_t unreliableBuffer[kUnreliableCapacity];

private:
    // Appends to a buffer when the packet fits.
    static bool Append(uint8_t* buffer, int32_t& fill, int32_t capacity, const uint8_t* header,
                       std::span<const uint8_t> payload);
    void TerminateSoftly(int32_t length);
    // Ends a connection whose peer reset it: no flush, the stream is gone.
    void Break(const char* what);
    void Unsent(uint8_t* buffer, int32_t& fill, int32_t sent);
};
