/*
 * Provides the contact helpers the world objects use during a collision pass. It picks a lock per
 * geometry's world, runs work either at once or through that world's main-thread queue, and strips
 * the library's contact record from copies kept for later. Passing damage on combines these: the
 * target is captured now and looked up again when the queued work runs.
 */
#include "game/world/objects/krContactWork.h"

#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/messages/krDamageMessages.h"

namespace
{
os::SpinLock& LockOf(const krGeometry* geometry)
{
    // Function-local static, so every geometry without a world shares this one lock; it has the
    // same rank as the world contact locks, which keeps the lock order unchanged.
    static os::SpinLock worldless{os::LockRank::WorldContacts};
    return geometry && geometry->world ? geometry->world->contactLock : worldless;
}
} // namespace

krContactLockHold::krContactLockHold(const krGeometry* geometry) : lock_(LockOf(geometry))
{
    lock_.Lock();
}

krContactLockHold::~krContactLockHold()
{
    lock_.Unlock();
}

void RunAfterContact(const krGeometry* geometry, std::function<void()> work)
{
    if (geometry && geometry->world)
        geometry->world->RunOnMainThread(std::move(work));
    else
        work();
}

krContact ContactToKeep(const krContact& contact)
{
    krContact kept = contact;
    const krGeometry* geometry = contact.geometry;
    // The record is dropped only when the world defers state changes; otherwise the copy keeps it.
    if (geometry && geometry->world && geometry->world->DefersStateChanges()) kept.contact = nullptr;
    return kept;
}

void PassDamageOn(const krContact& contact, int32_t source, float amount)
{
    if (!contact.otherReceiver) return;
    // Captured on the pass's thread as scene and id, so the queued work gets null if the receiver
    // was deleted meanwhile.
    const krQueuedEntity target(contact.otherReceiver);
    krDamageMessageData damage;
    damage.source = source;
    damage.amount = amount;
    damage.kind = 1;
    damage.contact = ContactToKeep(contact);
    RunAfterContact(contact.geometry,
                    [target, damage]() mutable
                    {
                        if (krMessageReceiver* receiver = target.Get<krMessageReceiver>())
                            krSendMessage<krDamageMessage>(*receiver, damage);
                    });
}
