#pragma once
// Users' ids to what a loopback keeps of them, found in one probe or a few on
// every packet: open addressing over a table at most half full, the ids spread
// by a multiplier. Entries are never taken out one by one; Clear empties it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lobby
{

template <class Value> class LoopbackIdTable
{
public:
    // Null when the id has no entry.
    const Value* Find(uint64_t id) const
    {
        if (id == 0) return hasZero_ ? &zero_ : nullptr;
        if (slots_.empty()) return nullptr;
        for (size_t slot = SlotOf(id);; slot = (slot + 1) & (slots_.size() - 1))
        {
            if (slots_[slot].id == id) return &slots_[slot].value;
            if (slots_[slot].id == 0) return nullptr;
        }
    }
    // Adds the id, or gives it the new value.
    void Set(uint64_t id, Value value)
    {
        if (id == 0)
        {
            zero_ = value;
            hasZero_ = true;
            return;
        }
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t slot = SlotOf(id);
        while (slots_[slot].id != 0 && slots_[slot].id != id)
            slot = (slot + 1) & (slots_.size() - 1);
        if (slots_[slot].id == 0) ++count_;
        slots_[slot] = {id, value};
    }
    void Clear()
    {
        slots_.clear();
        count_ = 0;
        hasZero_ = false;
    }

private:
    struct Slot
    {
        // 0: free (the id 0 is kept aside).
        uint64_t id = 0;
        Value value{};
    };

    size_t SlotOf(uint64_t id) const { return size_t((id * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(slots_);
        const size_t size = old.empty() ? 16 : old.size() * 2;
        slots_.resize(size);
        shift_ = 64;
        for (size_t bits = size; bits > 1; bits >>= 1)
            --shift_;
        count_ = 0;
        for (const Slot& slot : old)
            if (slot.id != 0) Set(slot.id, slot.value);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    int shift_ = 64;
    Value zero_{};
    bool hasZero_ = false;
};

} // namespace lobby
