#pragma once
// The ring of the batch renderers' stand-ins: records in a fixed number of
// slots, a next-free and an oldest index. Adding writes the next-free slot and
// drops the oldest record when the ring is full, so a ring of N slots holds
// at most N - 1; records retire from the oldest end only. A ring of fewer
// than 2 slots can hold nothing and ignores adds.
// Delete with the renderer stand-ins when the renderers land.
#include <cstddef>
#include <cstdint>
#include <vector>

// A record that retires or is overwritten gives its texture instance back.
template <class Record> void krReleaseTextureInstance(Record& record)
{
    delete record.textureInstance;
    record.textureInstance = nullptr;
}

template <class Record> class krEffectRing
{
public:
    // Empties the ring and sizes it; each new slot holds `blank`.
    void Resize(size_t slots, const Record& blank)
    {
        records_.assign(slots, blank);
        oldest_ = next_ = 0;
    }
    void Clear() { oldest_ = next_ = 0; }
    size_t Capacity() const { return records_.size(); }
    size_t Size() const
    {
        return records_.empty() ? 0 : (next_ + records_.size() - oldest_) % records_.size();
    }
    bool Empty() const { return oldest_ == next_; }

    // The slot written, or null when the ring cannot hold anything; dropped
    // (the oldest record when full) hears of its end before it is overwritten.
    template <class Dropped> Record* Add(const Record& record, Dropped&& dropped)
    {
        if (records_.size() < 2) return nullptr;
        Record& slot = records_[next_];
        next_ = (next_ + 1) % records_.size();
        if (next_ == oldest_)
        {
            dropped(records_[oldest_]);
            oldest_ = (oldest_ + 1) % records_.size();
        }
        slot = record;
        return &slot;
    }
    // Retires from the oldest end while `expired` holds, stopping at the first record that lives.
    template <class Expired, class Retired> void Retire(Expired&& expired, Retired&& retired)
    {
        while (!Empty() && expired(records_[oldest_]))
        {
            retired(records_[oldest_]);
            oldest_ = (oldest_ + 1) % records_.size();
        }
    }
    // Oldest first.
    template <class Visit> void ForEach(Visit&& visit) const
    {
        for (size_t i = oldest_; i != next_; i = (i + 1) % records_.size())
            visit(records_[i]);
    }

private:
    std::vector<Record> records_;
    size_t oldest_ = 0;
    size_t next_ = 0;
};
