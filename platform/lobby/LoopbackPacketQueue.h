#pragma once
// The packets waiting for one loopback user, oldest first: their bytes in one
// buffer and their records in another, both emptied (keeping their storage)
// whenever the last packet is read, so that steady traffic allocates nothing.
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
    // The oldest packet; null when none waits.
    const Packet* Front() const { return head_ < packets_.size() ? &packets_[head_] : nullptr; }
    std::span<const uint8_t> BytesOf(const Packet& packet) const
    {
        return {bytes_.data() + packet.offset, packet.length};
    }
    void Pop();
    size_t Size() const { return packets_.size() - head_; }

private:
    // Drops the records and bytes of packets already read.
    void Compact();

    std::vector<Packet> packets_;
    std::vector<uint8_t> bytes_;
    size_t head_ = 0;
};

} // namespace lobby
