/*
 * Keeps handles in an open-addressed table with linear probing, where a slot whose handle is 0 is
 * empty. Insert grows the table before it would pass half full, so every probe meets an empty
 * slot. Erase shifts later entries back instead of leaving markers. Grow doubles the slots and
 * places every entry again.
 */
#include "engine/core/base/krHandleTable.h"

#include <bit>

namespace
{
constexpr size_t kHandleTableLeastSlots = 64;
}

void krHandleTable::Insert(uint64_t handle, void* object)
{
    // The table stays at most half full: with 64 slots the 33rd insert gives (32+1)*2 = 66 > 64
    // and grows to 128 first; an empty table gives 2 > 0 and gets its first slots.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(handle);
    // Duplicates are not checked, so the caller must never insert a handle that is already
    // present.
    while (slots_[i].handle != 0)
        i = (i + 1) & mask_;
    slots_[i] = {handle, object};
    ++count_;
}

void krHandleTable::Erase(uint64_t handle)
{
    if (slots_.empty() || handle == 0) return;
    size_t hole = Home(handle);
    while (slots_[hole].handle != handle)
    {
        // Reaching an empty slot means the handle is absent, so nothing changes.
        if (slots_[hole].handle == 0) return;
        hole = (hole + 1) & mask_;
    }
    // Moves back every later entry of the run whose home is not between the
    // hole and it, so each stays reachable from its home without a gap.
    for (size_t i = (hole + 1) & mask_; slots_[i].handle != 0; i = (i + 1) & mask_)
    {
        const size_t home = Home(slots_[i].handle);
        // Handles wrap-around. With 64 slots, hole 62 and i 1, home 63 lies in the gap, so that
        // entry is still reachable and stays where it is.
        const bool homeInGap = hole <= i ? (hole < home && home <= i) : (hole < home || home <= i);
        if (homeInGap) continue;
        slots_[hole] = slots_[i];
        hole = i;
    }
    slots_[hole] = {};
    --count_;
}

void krHandleTable::Grow()
{
    std::vector<Slot> old;
    old.swap(slots_);
    // The size starts at 64 and then doubles, so it is always a power of two and mask_ can wrap
    // the probe index.
    slots_.assign(old.empty() ? kHandleTableLeastSlots : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    // This is 64 minus log2 of the slot count, for example 58 for 64 slots.
    shift_ = unsigned(64 - std::countr_zero(slots_.size()));
    for (const Slot& slot : old)
    {
        if (slot.handle == 0) continue;
        size_t i = Home(slot.handle);
        while (slots_[i].handle != 0)
            i = (i + 1) & mask_;
        slots_[i] = slot;
    }
}
