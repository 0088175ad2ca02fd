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
    batch.endLimit = batch.storage.size() * kRecordAlign - kRecordSlack + 1;
    batch.packetRoom = batch.packets.size();
}

void LoopbackPacketQueue::TakeArrivals()
{
    // Read dry: its storage takes the next arrivals.
    reading_->count = 0;
    reading_->used = 0;
    std::swap(reading_, arriving_);
    head_ = 0;
}

void LoopbackPacketQueue::Pop()
{
    if (head_ < reading_->count) ++head_;
}

} // namespace lobby
