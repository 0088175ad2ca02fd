#include "platform/lobby/LoopbackPacketQueue.h"

namespace lobby
{

namespace
{
// Read packets kept ahead of unread ones before the queue moves them down.
constexpr size_t kLoopbackReadSlack = 1024;
} // namespace

void LoopbackPacketQueue::Push(uint64_t sequence, uint64_t sender, std::span<const uint8_t> bytes)
{
    // A queue never empty at a read keeps growing at its front: move it down now and then.
    if (head_ > kLoopbackReadSlack && head_ * 2 > packets_.size()) Compact();
    packets_.push_back({sequence, sender, bytes_.size(), bytes.size()});
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void LoopbackPacketQueue::Pop()
{
    if (head_ >= packets_.size()) return;
    if (++head_ < packets_.size()) return;
    packets_.clear();
    bytes_.clear();
    head_ = 0;
}

void LoopbackPacketQueue::Compact()
{
    const size_t firstByte = packets_[head_].offset;
    packets_.erase(packets_.begin(), packets_.begin() + std::ptrdiff_t(head_));
    for (Packet& packet : packets_)
        packet.offset -= firstByte;
    bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(firstByte));
    head_ = 0;
}

} // namespace lobby
