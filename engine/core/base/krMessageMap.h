#pragma once
// The message table of one class: every message the class or one of its bases
// handles, with the handler that runs for it, in one flat open-addressed table.
// It is built once, the first time the class needs it, and never changes after,
// so lookups take no lock and write nothing.
#include <cstdint>
#include <span>
#include <vector>

class krMessageReceiver;

// Returns 1 when the handler ran, 0 when it refused the payload (too short for its
// record) and ran nothing. It takes HandleMessage's own arguments, so a dispatch
// ends in a jump to it.
using krMessageHandler = int32_t (*)(krMessageReceiver* receiver, int32_t messageId, void* data, int32_t size,
                                     int32_t connection1, int32_t connection2);

class krMessageMap
{
public:
    // A class that handles nothing.
    krMessageMap() = default;

    // The handler for the message, null when neither the class nor a base has one.
    krMessageHandler Find(int32_t messageId) const
    {
        // Ids are CRCs, so their low bits spread well. Empty slots hold id 0 and
        // no handler; at least one is always there, so 0 and negative ids end on one.
        for (uint32_t i = uint32_t(messageId) & mask_;; i = (i + 1) & mask_)
        {
            const Slot& slot = slots_[i];
            if (slot.messageId == messageId) return slot.handler;
            if (slot.messageId == 0) return nullptr;
        }
    }

    // HandlesMessage and HandleMessage as every class generates them.
    int32_t Handles(int32_t messageId) const { return Find(messageId) ? 1 : 0; }
    int32_t Dispatch(krMessageReceiver* receiver, int32_t messageId, void* data, int32_t size,
                     int32_t connection1, int32_t connection2) const
    {
        const krMessageHandler handler = Find(messageId);
        return handler ? handler(receiver, messageId, data, size, connection1, connection2) : 0;
    }

    // Messages the class itself declared (whether or not a base handles them too).
    int32_t OwnEntryCount() const { return ownCount_; }
    // Messages handled in all.
    int32_t EntryCount() const { return count_; }
    // The class's own messages in the order it first declared or reserved them.
    std::span<const int32_t> OwnIds() const { return {ownIds_, size_t(ownIdCount_)}; }

private:
    friend class krMessageMapBuilder;

    struct Slot
    {
        int32_t messageId;
        krMessageHandler handler;
    };
    static const Slot kNoSlots[1];

    // Never freed: objects torn down at exit may still receive messages.
    const Slot* slots_ = kNoSlots;
    const int32_t* ownIds_ = nullptr;
    uint32_t mask_ = 0;
    int32_t count_ = 0;
    int32_t ownCount_ = 0;
    int32_t ownIdCount_ = 0;
};

// Builds a class's table: the base's messages first, then the class's own
// declarations, of which the first for each message counts and replaces the
// base's handler.
class krMessageMapBuilder
{
public:
    explicit krMessageMapBuilder(const krMessageMap* base);

    void Declare(int32_t messageId, krMessageHandler handler);
    // Keeps the message's place in the class's order without handling it; a
    // later Declare of it fills the place.
    void Reserve(int32_t messageId);
    krMessageMap Build() const;

private:
    void NoteOwnId(int32_t messageId);

    struct Entry
    {
        int32_t messageId;
        krMessageHandler handler;
        bool own;
    };
    std::vector<Entry> entries_;
    std::vector<int32_t> ownIds_;
};
