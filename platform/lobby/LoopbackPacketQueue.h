#pragma once
// The packets waiting for one loopback user, oldest first. Two batches, each
// its packets' records and bytes: packets arrive in one while they are read
// from the other, which takes the arrivals over once it is read dry. So a
// packet read stays where it is, whatever arrives, until the next read, and
// steady traffic allocates nothing. A packet's bytes after its first
// kP2PHeaderBytes lie on a boundary fit for any record, with 512 bytes
// readable past them.
#include "platform/lobby/LobbyPlatform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace lobby
{

class LoopbackPacketQueue
{
public:
    LoopbackPacketQueue() = default;
    // Its batches are pointed at from within.
    LoopbackPacketQueue(const LoopbackPacketQueue&) = delete;
    LoopbackPacketQueue& operator=(const LoopbackPacketQueue&) = delete;

    struct Packet
    {
        uint64_t sequence;
        uint64_t sender;
        size_t offset;
        size_t length;
    };

    // Inline, as it runs for every packet and receiver.
    void Push(uint64_t sequence, uint64_t sender, std::span<const uint8_t> bytes)
    {
        Batch& batch = *arriving_;
        // The record after the header starts on the next boundary.
        const size_t offset =
            ((batch.used + kP2PHeaderBytes + kRecordAlign - 1) & ~(kRecordAlign - 1)) - kP2PHeaderBytes;
        const size_t end = offset + bytes.size();
        if (end >= batch.endLimit || batch.count == batch.packetRoom) [[unlikely]]
            Grow(batch, end);
        if (!bytes.empty())
            std::memcpy(reinterpret_cast<uint8_t*>(batch.storage.data()) + offset, bytes.data(),
                        bytes.size());
        batch.used = end;
        batch.packets[batch.count++] = {sequence, sender, offset, bytes.size()};
    }
    // The oldest packet; null when none waits. A call may move the packets
    // arrived since the last one into the batch being read.
    const Packet* Front()
    {
        if (head_ == reading_->count && arriving_->count != 0) TakeArrivals();
        return head_ < reading_->count ? &reading_->packets[head_] : nullptr;
    }
    // The oldest packets sent before the horizon, at most limit, all of one
    // batch, taken off the queue: they stay where they are until the next
    // Front or Take. Inline, as every packet pass calls it.
    std::span<const Packet> Take(uint64_t horizon, size_t limit)
    {
        if (!Front()) return {};
        const Packet* const first = reading_->packets.data() + head_;
        const Packet* const last = first + std::min(reading_->count - head_, limit);
        const Packet* taken = first;
        while (taken != last && taken->sequence < horizon)
            ++taken;
        head_ += size_t(taken - first);
        return {first, taken};
    }
    // The bytes of a packet Front or Take gave, valid until the next of either.
    std::span<uint8_t> BytesOf(const Packet& packet)
    {
        return {ReadStorage() + packet.offset, packet.length};
    }
    // Where the bytes of the packets Front or Take gave start: each packet's
    // at its offset. Read once for a batch of them.
    uint8_t* ReadStorage() { return reinterpret_cast<uint8_t*>(reading_->storage.data()); }
    void Pop();
    size_t Size() const { return reading_->count - head_ + arriving_->count; }

private:
    static constexpr size_t kRecordAlign = alignof(std::max_align_t);
    // Bytes kept readable past every packet, so that a receiver reading its
    // record type whole past a shorter payload stays inside the storage, as it
    // would in a record copied to the receiving end's buffer.
    static constexpr size_t kRecordSlack = 512;

    // Its first count packets are taken; the vectors only grow, so that the
    // push needs no allocation of its own.
    struct Batch
    {
        std::vector<Packet> packets;
        size_t count = 0;
        std::vector<std::max_align_t> storage;
        size_t used = 0;
        // The sizes the push tests, kept beside the vectors: packets end below
        // endLimit, so that the slack stays inside the storage (0 while there
        // is none), and packetRoom records fit.
        size_t endLimit = 0;
        size_t packetRoom = 0;
    };
    // Room for one more packet ending at end, and the slack past it.
    [[gnu::noinline]] static void Grow(Batch& batch, size_t end);
    // The batch read dry takes over the arrivals.
    [[gnu::noinline]] void TakeArrivals();

    Batch batches_[2];
    // The two batches, swapped as pointers.
    Batch* reading_ = &batches_[0];
    Batch* arriving_ = &batches_[1];
    // The next packet of reading_.
    size_t head_ = 0;
};

} // namespace lobby
