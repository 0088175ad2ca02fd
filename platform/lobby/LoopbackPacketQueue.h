#pragma once
// The packets waiting for one loopback user, oldest first. Two batches, each
// its packets' records and bytes: packets arrive in one while they are read
// from the other, which takes the arrivals over once it is read dry. So a
// packet read stays where it is, whatever arrives, until the next read, and
// steady traffic allocates nothing. A packet's bytes after its first
// kP2PHeaderBytes lie on a boundary fit for any record, with 512 bytes
// readable past them.
#include "platform/lobby/LobbyPlatform.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lobby
{

class LoopbackPacketQueue
{
public:
    struct Packet
    {
        uint64_t sequence;
        uint64_t sender;
        size_t offset;
        size_t length;
    };

    void Push(uint64_t sequence, uint64_t sender, std::span<const uint8_t> bytes);
    // The oldest packet; null when none waits. A call may move the packets
    // arrived since the last one into the batch being read.
    const Packet* Front();
    // The oldest packets sent before the horizon, at most limit, all of one
    // batch, taken off the queue: they stay where they are until the next
    // Front or Take.
    std::span<const Packet> Take(uint64_t horizon, size_t limit);
    // The bytes of a packet Front or Take gave, valid until the next of either.
    std::span<uint8_t> BytesOf(const Packet& packet)
    {
        return {reinterpret_cast<uint8_t*>(reading_.storage.data()) + packet.offset, packet.length};
    }
    void Pop();
    size_t Size() const { return reading_.packets.size() - head_ + arriving_.packets.size(); }

private:
    struct Batch
    {
        std::vector<Packet> packets;
        std::vector<std::max_align_t> storage;
        size_t used = 0;
    };

    Batch reading_;
    Batch arriving_;
    // The next packet of reading_.
    size_t head_ = 0;
};

} // namespace lobby
