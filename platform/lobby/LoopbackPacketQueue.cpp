#include "platform/lobby/LoopbackPacketQueue.h"

#include <algorithm>
#include <utility>

namespace lobby
{

void LoopbackPacketQueue::Grow(Batch& batch, size_t end)
{
    // By doubling at least, so that steady traffic soon stops growing it.
    const size_t words = (end + kRecordSlack + kRecordAlign - 1) / kRecordAlign;
    if (words > batch.storage.size()) batch.storage.resize(std::max(words, batch.storage.size() * 2));
    if (batch.count == batch.packets.size()) batch.packets.resize(std::max<size_t>(64, batch.count * 2));
}

const LoopbackPacketQueue::Packet* LoopbackPacketQueue::Front()
{
    if (head_ == reading_.count && arriving_.count != 0)
    {
        // Read dry: its storage takes the next arrivals.
        reading_.count = 0;
        reading_.used = 0;
        std::swap(reading_, arriving_);
        head_ = 0;
    }
    return head_ < reading_.count ? &reading_.packets[head_] : nullptr;
}

std::span<const LoopbackPacketQueue::Packet> LoopbackPacketQueue::Take(uint64_t horizon, size_t limit)
{
    if (!Front()) return {};
    const size_t first = head_;
    const size_t last = std::min(reading_.count, head_ + limit);
    while (head_ < last && reading_.packets[head_].sequence < horizon)
        ++head_;
    return {reading_.packets.data() + first, head_ - first};
}

void LoopbackPacketQueue::Pop()
{
    if (head_ < reading_.count) ++head_;
}

} // namespace lobby
