#include "platform/lobby/LoopbackPacketQueue.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lobby
{

namespace
{
constexpr size_t kLoopbackRecordAlign = alignof(std::max_align_t);
// Bytes kept readable past every packet, so that a receiver reading its record
// type whole past a shorter payload stays inside the storage, as it would in a
// record copied to the receiving end's buffer.
constexpr size_t kLoopbackRecordSlack = 512;
} // namespace

void LoopbackPacketQueue::Push(uint64_t sequence, uint64_t sender, std::span<const uint8_t> bytes)
{
    Batch& batch = arriving_;
    const size_t misalign = (batch.used + kP2PHeaderBytes) % kLoopbackRecordAlign;
    const size_t offset = batch.used + (misalign == 0 ? 0 : kLoopbackRecordAlign - misalign);
    const size_t end = offset + bytes.size();
    // Grows by doubling, so that steady traffic soon stops growing it.
    if (end + kLoopbackRecordSlack > batch.storage.size() * kLoopbackRecordAlign)
        batch.storage.resize((end + kLoopbackRecordSlack + kLoopbackRecordAlign - 1) / kLoopbackRecordAlign);
    if (!bytes.empty())
        std::memcpy(reinterpret_cast<uint8_t*>(batch.storage.data()) + offset, bytes.data(), bytes.size());
    batch.used = end;
    batch.packets.push_back({sequence, sender, offset, bytes.size()});
}

const LoopbackPacketQueue::Packet* LoopbackPacketQueue::Front()
{
    if (head_ == reading_.packets.size() && !arriving_.packets.empty())
    {
        // Read dry: its storage takes the next arrivals.
        reading_.packets.clear();
        reading_.used = 0;
        std::swap(reading_, arriving_);
        head_ = 0;
    }
    return head_ < reading_.packets.size() ? &reading_.packets[head_] : nullptr;
}

std::span<const LoopbackPacketQueue::Packet> LoopbackPacketQueue::Take(uint64_t horizon, size_t limit)
{
    if (!Front()) return {};
    const size_t first = head_;
    const size_t last = std::min(reading_.packets.size(), head_ + limit);
    while (head_ < last && reading_.packets[head_].sequence < horizon)
        ++head_;
    return {reading_.packets.data() + first, head_ - first};
}

void LoopbackPacketQueue::Pop()
{
    if (head_ < reading_.packets.size()) ++head_;
}

} // namespace lobby
