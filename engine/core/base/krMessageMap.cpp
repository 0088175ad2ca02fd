/*
 * The builder collects entries, the base's first and then the class's own. Build places them into
 * a power-of-two slot array probed linearly from each id's low bits. A default map points at
 * kNoSlots with mask 0.
 */
#include "engine/core/base/krMessageMap.h"

#include <algorithm>
#include <bit>

// This is the single empty slot of a default map. With mask 0 every Find probes it, sees id 0 and
// returns null.
constinit const krMessageMap::Slot krMessageMap::kNoSlots[1] = {{0, nullptr}};

krMessageMapBuilder::krMessageMapBuilder(const krMessageMap* base)
{
    if (!base) return;
    // Only occupied slots are copied, in slot order, and each is marked as not the class's own.
    for (uint32_t i = 0; i <= base->mask_; ++i)
        if (const krMessageMap::Slot& slot = base->slots_[i]; slot.messageId != 0)
            entries_.push_back({slot.messageId, slot.handler, false});
}

void krMessageMapBuilder::NoteOwnId(int32_t messageId)
{
    // A linear search keeps each id once, in the order it was first noted.
    if (std::find(ownIds_.begin(), ownIds_.end(), messageId) == ownIds_.end()) ownIds_.push_back(messageId);
}

void krMessageMapBuilder::Reserve(int32_t messageId)
{
    if (messageId > 0) NoteOwnId(messageId);
}

void krMessageMapBuilder::Declare(int32_t messageId, krMessageHandler handler)
{
    // Ids below 1 name no message class.
    if (messageId <= 0) return;
    NoteOwnId(messageId);
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [messageId](const Entry& entry) { return entry.messageId == messageId; });
    // Only the first own declaration counts: it replaces an inherited entry in place, and later
    // ones for the same id are ignored. This means entries_ never holds an id twice.
    if (found == entries_.end())
        entries_.push_back({messageId, handler, true});
    else if (!found->own)
        *found = {messageId, handler, true};
}

krMessageMap krMessageMapBuilder::Build() const
{
    krMessageMap map;
    map.count_ = int32_t(entries_.size());
    map.ownCount_ =
        int32_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.own; }));
    if (!ownIds_.empty())
    {
        // Never freed, as the slots.
        auto* ids = new int32_t[ownIds_.size()];
        std::copy(ownIds_.begin(), ownIds_.end(), ids);
        map.ownIds_ = ids;
        map.ownIdCount_ = int32_t(ownIds_.size());
    }
    // An empty map keeps kNoSlots and mask 0.
    if (entries_.empty()) return map;

    // At most half full, so probes stay short and an empty slot ends every miss.
    const uint32_t capacity = std::bit_ceil(uint32_t(entries_.size()) * 2);
    // Value-initialised, so every slot starts with id 0 and no handler.
    auto* slots = new krMessageMap::Slot[capacity]();
    for (const Entry& entry : entries_)
    {
        uint32_t i = uint32_t(entry.messageId) & (capacity - 1);
        while (slots[i].messageId != 0)
            i = (i + 1) & (capacity - 1);
        slots[i] = {entry.messageId, entry.handler};
    }
    map.slots_ = slots;
    map.mask_ = capacity - 1;
    return map;
}
