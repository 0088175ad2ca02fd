/*
 * Keeps records in a vector used as a circle. head_ is the oldest slot and size_ the count held,
 * and a write lands size_ slots past head_.
 */
#include "platform/input/RecordRing.h"

#include <algorithm>

namespace input
{

void RecordRing::SetCapacity(uint32_t capacity)
{
    slots_.assign(capacity, Record{});
    Clear();
}

bool RecordRing::Push(const Record& record)
{
    // This also stops a zero-capacity ring before the modulo.
    if (size_ == slots_.size()) return false;
    // With capacity 4, head 3 and size 2, the record lands in slot 1.
    slots_[(head_ + size_) % slots_.size()] = record;
    ++size_;
    return true;
}

uint32_t RecordRing::Take(std::span<Record> out)
{
    const uint32_t count = uint32_t(std::min<size_t>(out.size(), size_));
    for (uint32_t i = 0; i < count; ++i)
    {
        out[i] = slots_[head_];
        head_ = (head_ + 1) % uint32_t(slots_.size());
    }
    size_ -= count;
    if (size_ == 0) head_ = 0;
    return count;
}

void RecordRing::Clear()
{
    head_ = 0;
    size_ = 0;
}

} // namespace input
