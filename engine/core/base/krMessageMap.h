#pragma once
// The message table of one class: message ids with their handlers, in the order
// the class registered them, searched before the tables of its base classes.
#include <atomic>
#include <cstdint>

class krMessageReceiver;

// Returns false when it refused the payload (too short for its record) and ran nothing.
using krMessageHandler = bool (*)(krMessageReceiver* receiver, void* data, int32_t size, int32_t connection1,
                                  int32_t connection2);

// Registration state of one (class, message) pair.
struct krRegistrationFlags
{
    std::atomic<bool> done{false}; // read without the lock
    bool registered = false;       // read under the lock
};

class krMessageMap
{
public:
    struct Entry
    {
        int32_t messageId;
        krMessageHandler handler;
        std::atomic<const Entry*> next{nullptr};
    };

    // base: the table of the nearest base class that has one, or null.
    explicit krMessageMap(const krMessageMap* base);
    // Tables live until the process ends, so objects torn down at exit can still
    // receive messages; their entries stay reachable and are not freed.
    ~krMessageMap() = default;
    krMessageMap(const krMessageMap&) = delete;
    krMessageMap& operator=(const krMessageMap&) = delete;

    // Appends the entry once per (class, message) however many threads race to
    // construct the first objects of the class. A message the table already has
    // keeps its first handler.
    void Register(krRegistrationFlags& flags, int32_t messageId, krMessageHandler handler);

    // The handler for the message from this table or the nearest base that has one.
    krMessageHandler Find(int32_t messageId) const;

    // HandlesMessage and HandleMessage as every class generates them.
    int32_t Handles(int32_t messageId) const { return Find(messageId) ? 1 : 0; }
    int32_t Dispatch(krMessageReceiver* receiver, int32_t messageId, void* data, int32_t size,
                     int32_t connection1, int32_t connection2) const;

    // Entries of this class's own table.
    int32_t OwnEntryCount() const;

private:
    const Entry* FindOwn(int32_t messageId) const;

    const krMessageMap* const base_;
    std::atomic<const Entry*> first_{nullptr};
    Entry* last_ = nullptr; // written under the registration lock only
    // Repeated messages cost one comparison; starts at an entry no id matches.
    mutable std::atomic<const Entry*> lastHit_;
};
