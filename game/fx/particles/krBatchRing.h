#pragma once
// The ring under the batched effect renderers: records in a fixed number of
// slots between an oldest index and a next-free one. Adding writes the
// next-free slot and drops the oldest record when the ring is full, so a
// ring of N slots holds at most N - 1; records retire from the oldest end
// only. A ring of fewer than 2 slots could hold nothing (and a ring of 0
// would divide by zero), so such a size keeps no ring and adds do nothing.
#include <cstdint>
#include <vector>

// A stretch of slots in ring order; from == to is empty.
struct krRingRange
{
    int32_t from = 0;
    int32_t to = 0;
};

template <class Record> class krBatchRing
{
public:
    // Empties the ring and sizes it, each slot holding `blank`; false (and
    // no ring) for a size below 2 or above `limit`.
    bool Resize(int64_t slots, int64_t limit, const Record& blank)
    {
        oldest_ = next_ = 0;
        if (slots < 2 || slots > limit)
        {
            records_.clear();
            records_.shrink_to_fit();
            return false;
        }
        records_.assign(size_t(slots), blank);
        return true;
    }
    void Clear() { oldest_ = next_ = 0; }
    size_t Capacity() const { return records_.size(); }
    size_t Size() const { return size_t(Span({oldest_, next_})); }
    bool Empty() const { return oldest_ == next_; }
    int32_t Oldest() const { return oldest_; }
    int32_t Next() const { return next_; }
    Record& operator[](int32_t slot) { return records_[size_t(slot)]; }
    const Record& operator[](int32_t slot) const { return records_[size_t(slot)]; }
    int32_t Slots() const { return int32_t(records_.size()); }
    int32_t After(int32_t slot) const { return slot + 1 == Slots() ? 0 : slot + 1; }
    int32_t Before(int32_t slot) const { return slot == 0 ? Slots() - 1 : slot - 1; }

    // The slot written, -1 without a ring.
    int32_t Add(const Record& record)
    {
        if (records_.empty()) return -1;
        const int32_t slot = next_;
        records_[size_t(slot)] = record;
        next_ = After(slot);
        if (next_ == oldest_) oldest_ = After(oldest_);
        return slot;
    }
    // Retires from the oldest end while `expired` holds, stopping at the first record that lives.
    template <class Expired> void Retire(Expired&& expired)
    {
        while (!Empty() && expired(records_[size_t(oldest_)]))
            oldest_ = After(oldest_);
    }
    // Oldest first.
    template <class Visit> void ForEach(Visit&& visit) const
    {
        for (int32_t i = oldest_; i != next_; i = After(i))
            visit(records_[size_t(i)]);
    }
    // The live range without the records `visible` refuses at either end;
    // records out of view between visible ones stay in it.
    template <class Visible> krRingRange Trim(Visible&& visible) const
    {
        krRingRange range{oldest_, next_};
        while (range.from != range.to && !visible(records_[size_t(range.from)]))
            range.from = After(range.from);
        while (range.to != range.from && !visible(records_[size_t(Before(range.to))]))
            range.to = Before(range.to);
        return range;
    }
    // Slots from `from` up to `to` in ring order.
    int32_t Span(krRingRange range) const
    {
        return range.from <= range.to ? range.to - range.from : Slots() - range.from + range.to;
    }

private:
    std::vector<Record> records_;
    int32_t oldest_ = 0;
    int32_t next_ = 0;
};
