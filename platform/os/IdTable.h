#pragma once
// Ids (never 0) to values, found in one probe or a few: open addressing over a
// table at most half full, the ids spread by a multiplier so that ids at a
// regular stride do not pile up on one slot. Removal moves later entries back
// instead of leaving markers, so nothing builds up as entries come and go.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace os
{

template <class Value> class IdTable
{
public:
    // Null when the id has no entry.
    const Value* Find(uint64_t id) const
    {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(id);; i = (i + 1) & mask_)
        {
            const Slot& slot = slots_[i];
            if (slot.id == id) return &slot.value;
            if (slot.id == 0) return nullptr;
        }
    }
    // Adds the id, or gives it the new value.
    void Set(uint64_t id, const Value& value)
    {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(id);
        while (slots_[i].id != 0 && slots_[i].id != id)
            i = (i + 1) & mask_;
        if (slots_[i].id == 0) ++count_;
        slots_[i] = {id, value};
    }
    void Erase(uint64_t id)
    {
        if (slots_.empty() || id == 0) return;
        size_t hole = Home(id);
        while (slots_[hole].id != id)
        {
            if (slots_[hole].id == 0) return;
            hole = (hole + 1) & mask_;
        }
        // Moves back every later entry of the run whose home is not between
        // the hole and it, so each stays reachable from its home without a gap.
        for (size_t i = (hole + 1) & mask_; slots_[i].id != 0; i = (i + 1) & mask_)
        {
            const size_t home = Home(slots_[i].id);
            const bool homeInGap = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
            if (homeInGap) continue;
            slots_[hole] = slots_[i];
            hole = i;
        }
        slots_[hole] = {};
        --count_;
    }
    void Clear()
    {
        slots_.clear();
        mask_ = 0;
        shift_ = 63;
        count_ = 0;
    }
    size_t Size() const { return count_; }

private:
    static constexpr size_t kLeastSlots = 16;

    struct Slot
    {
        uint64_t id = 0; // 0: free
        Value value{};
    };

    size_t Home(uint64_t id) const { return size_t((id * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? kLeastSlots : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        shift_ = unsigned(64 - std::countr_zero(slots_.size()));
        for (const Slot& slot : old)
        {
            if (slot.id == 0) continue;
            size_t i = Home(slot.id);
            while (slots_[i].id != 0)
                i = (i + 1) & mask_;
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_; // a power of two, at most half full
    size_t mask_ = 0;
    unsigned shift_ = 63; // 64 less the bits of a slot index
    size_t count_ = 0;
};

} // namespace os
