/*
 * Keeps the sorted entries, the by-id array of small ids, the live count and the front-hole count
 * in step: Insert fills a same-id hole or inserts in order, and Erase turns an entry into a hole,
 * then trims or squeezes holes.
 */
#include "engine/core/scene/krSceneEntityTable.h"

#include "engine/core/base/krMessageReceiver.h"

#include <algorithm>

namespace
{
// Squeezing costs a pass over the array; below this many holes it is not worth it.
constexpr size_t kFewHoles = 32;
} // namespace

size_t krSceneEntityTable::LowerBound(uint32_t id) const
{
    return size_t(std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const Entry& entry, uint32_t key) { return entry.id < key; }) -
                  entries_.begin());
}

krMessageReceiver* krSceneEntityTable::FindBeyondDirect(uint32_t id) const
{
    // Find only comes here past the end of byId_, and a small id there was never inserted, since
    // byId_ grows up to the highest small id.
    if (id < kDirectIds) return nullptr;
    const size_t i = LowerBound(id);
    return i < entries_.size() && entries_[i].id == id ? entries_[i].entity : nullptr;
}

bool krSceneEntityTable::Insert(uint32_t id, krMessageReceiver* entity)
{
    const Entry entry{id, entity, entity->GetMessageMap()};
    size_t i = entries_.size();
    if (!entries_.empty() && id <= entries_.back().id)
    {
        i = LowerBound(id);
        if (entries_[i].id == id)
        {
            if (entries_[i].entity) return false;
            entries_[i] = entry;
        }
        else
            entries_.insert(entries_.begin() + ptrdiff_t(i), entry);
    }
    else
        entries_.push_back(entry);
    ++live_;
    // An entry placed before the first live one becomes the first: with 3 front holes, an
    // insertion at index 1 leaves 1.
    leadingHoles_ = std::min(leadingHoles_, i);
    if (id < kDirectIds)
    {
        if (id >= byId_.size()) byId_.resize(size_t(id) + 1, nullptr);
        byId_[id] = entity;
    }
    return true;
}

bool krSceneEntityTable::Erase(uint32_t id, const krMessageReceiver* entity)
{
    const size_t i = LowerBound(id);
    if (i == entries_.size() || entries_[i].id != id || entries_[i].entity != entity) return false;
    entries_[i].entity = nullptr;
    if (id < byId_.size()) byId_[id] = nullptr;
    --live_;
    // Trailing holes are dropped so that a later, higher id takes the append path.
    while (!entries_.empty() && !entries_.back().entity)
        entries_.pop_back();
    while (leadingHoles_ < entries_.size() && !entries_[leadingHoles_].entity)
        ++leadingHoles_;
    leadingHoles_ = std::min(leadingHoles_, entries_.size());
    const size_t holes = entries_.size() - live_;
    // With 40 holes, 30 live entities get them squeezed out; with 100 live entities they stay.
    if (holes > kFewHoles && holes > live_) DropHoles();
    return true;
}

void krSceneEntityTable::DropHoles()
{
    std::erase_if(entries_, [](const Entry& entry) { return entry.entity == nullptr; });
    leadingHoles_ = 0;
}

const krSceneEntityTable::Entry* krSceneEntityTable::After(uint32_t id) const
{
    // Here id + 1 would wrap to 0 and restart the walk.
    if (id == UINT32_MAX) return nullptr;
    for (size_t i = std::max(LowerBound(id + 1), leadingHoles_); i < entries_.size(); ++i)
        if (entries_[i].entity) return &entries_[i];
    return nullptr;
}
