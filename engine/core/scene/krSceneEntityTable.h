#pragma once
// The entities of a scene in ascending id order (ids compared unsigned), each
// beside its class's message table, so that a broadcast asks the table instead
// of calling every entity. A sorted array: walks are sequential, look-ups are
// binary searches and the usual addition (a new, highest id) is an append. An
// entity that leaves leaves a hole, filled again when its id comes back; holes
// are squeezed out once they outnumber the entities. Beside it, the entities
// of small ids (those scenes hand out first, the ones packets address) are
// kept by id, so that finding one is a single step.
#include <cstddef>
#include <cstdint>
#include <vector>

class krMessageMap;
class krMessageReceiver;

class krSceneEntityTable
{
public:
    struct Entry
    {
        uint32_t id;
        // Null in a hole.
        krMessageReceiver* entity;
        const krMessageMap* messages;
    };

    // Inline for the small ids, which packets address on every step.
    krMessageReceiver* Find(uint32_t id) const
    {
        if (id < byId_.size()) return byId_[id];
        return FindBeyondDirect(id);
    }
    // False, changing nothing, when the id is taken.
    bool Insert(uint32_t id, krMessageReceiver* entity);
    // Only when the id holds this entity.
    bool Erase(uint32_t id, const krMessageReceiver* entity);

    size_t Size() const { return live_; }
    bool Empty() const { return live_ == 0; }
    // The entity with the smallest id; null when empty.
    const Entry* First() const
    {
        return leadingHoles_ < entries_.size() ? &entries_[leadingHoles_] : nullptr;
    }
    // The entity with the next id above id; null when none. Walks that call out,
    // and so may change the table, go on from the last id they visited.
    const Entry* After(uint32_t id) const;

    // Every entity in id order. visit must not change the table.
    template <class Visit> void ForEach(Visit&& visit) const
    {
        // Bounds held apart, so that what visit writes cannot make the walk reload them.
        const Entry* const end = entries_.data() + entries_.size();
        for (const Entry* entry = entries_.data() + leadingHoles_; entry != end; ++entry)
            if (entry->entity) visit(*entry);
    }

private:
    krMessageReceiver* FindBeyondDirect(uint32_t id) const;
    size_t LowerBound(uint32_t id) const;
    void DropHoles();

    // Ids below this are also kept in byId_, which grows up to the highest one.
    static constexpr uint32_t kDirectIds = 1u << 14;

    std::vector<Entry> entries_;
    std::vector<krMessageReceiver*> byId_;
    size_t live_ = 0;
    // Holes at the front, skipped by First and ForEach.
    size_t leadingHoles_ = 0;
};
