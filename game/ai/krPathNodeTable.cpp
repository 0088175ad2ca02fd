/*
 * Maps a node's address to its search record by linear probing in a power-of-two slot array. It
 * lists each filled slot so that Clear resets only those.
 */
#include "game/ai/krPathNodeTable.h"

#include "game/ai/krPathRecord.h"

#include <bit>

krPathNodeTable::krPathNodeTable(size_t capacity)
{
    // At most half full, so probe runs stay short.
    const size_t size = std::bit_ceil(capacity * 2);
    slots_ = std::make_unique<Slot[]>(size);
    mask_ = size - 1;
    shift_ = unsigned(64 - std::countr_zero(size));
    used_.reserve(capacity);
}

size_t krPathNodeTable::Home(const krNetNode* node) const
{
    // Fibonacci hashing: the high bits of the product mix every address bit.
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(node)) * 0x9E3779B97F4A7C15ull) >> shift_);
}

krPathRecord* krPathNodeTable::Find(const krNetNode* node) const
{
    for (size_t slot = Home(node);; slot = (slot + 1) & mask_)
    {
        const Slot& entry = slots_[slot];
        if (entry.node == node) return entry.record;
        // An empty slot ends the probe. Slots are never emptied one by one, so no gap lies inside
        // a run.
        if (!entry.record) return nullptr;
    }
}

void krPathNodeTable::Insert(krPathRecord* record)
{
    size_t slot = Home(record->node);
    while (slots_[slot].record)
        slot = (slot + 1) & mask_;
    slots_[slot] = {record->node, record};
    used_.push_back(slot);
}

void krPathNodeTable::Clear()
{
    for (size_t slot : used_)
        slots_[slot] = {};
    used_.clear();
}
