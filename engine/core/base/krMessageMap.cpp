#include "engine/core/base/krMessageMap.h"

#include "platform/os/SpinLock.h"

namespace
{
// One lock for every class's registrations; constant-initialised, never torn down.
constinit os::SpinLock gRegistrationLock(os::LockRank::Registration);

// Message ids are positive, so this entry never matches.
constinit const krMessageMap::Entry kNoHit{0, nullptr};
} // namespace

krMessageMap::krMessageMap(const krMessageMap* base) : base_(base), lastHit_(&kNoHit) {}

void krMessageMap::Register(krRegistrationFlags& flags, int32_t messageId, krMessageHandler handler)
{
    if (flags.done.load(std::memory_order_acquire)) return;
    os::SpinLockGuard guard(gRegistrationLock);
    if (flags.registered) return;
    if (!FindOwn(messageId))
    {
        // Lookups run without the lock: the entry is complete before it is linked.
        Entry* entry = new Entry{messageId, handler};
        if (last_)
            last_->next.store(entry, std::memory_order_release);
        else
            first_.store(entry, std::memory_order_release);
        last_ = entry;
    }
    flags.registered = true;
    flags.done.store(true, std::memory_order_release);
}

const krMessageMap::Entry* krMessageMap::FindOwn(int32_t messageId) const
{
    const Entry* hit = lastHit_.load(std::memory_order_acquire);
    if (hit->messageId == messageId) return hit;
    for (const Entry* e = first_.load(std::memory_order_acquire); e;
         e = e->next.load(std::memory_order_acquire))
    {
        if (e->messageId == messageId)
        {
            lastHit_.store(e, std::memory_order_release);
            return e;
        }
    }
    return nullptr;
}

krMessageHandler krMessageMap::Find(int32_t messageId) const
{
    if (messageId <= 0) return nullptr;
    for (const krMessageMap* map = this; map; map = map->base_)
    {
        if (const Entry* e = map->FindOwn(messageId)) return e->handler;
    }
    return nullptr;
}

int32_t krMessageMap::Dispatch(krMessageReceiver* receiver, int32_t messageId, void* data, int32_t size,
                               int32_t connection1, int32_t connection2) const
{
    const krMessageHandler handler = Find(messageId);
    if (!handler) return 0;
    return handler(receiver, data, size, connection1, connection2) ? 1 : 0;
}

int32_t krMessageMap::OwnEntryCount() const
{
    int32_t count = 0;
    for (const Entry* e = first_.load(std::memory_order_acquire); e;
         e = e->next.load(std::memory_order_acquire))
        ++count;
    return count;
}
