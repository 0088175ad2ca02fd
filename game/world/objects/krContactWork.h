#pragma once
// How the world objects' collision handlers meet the threads of the collision
// pass: they keep their own state under the world's contact lock and hand what
// touches scenes, scripts, effects, sounds and other entities to the world's
// main-thread queue, which runs it at once outside a threaded pass and after
// the pass inside one.
#include "engine/core/scene/krScene.h"
#include "platform/os/SpinLock.h"

#include <cstdint>
#include <functional>

class krGeometry;
struct krContact;

// The contact lock of the geometry's world, for triangle-contact handlers,
// which the pass calls without it (after the narrow-phase lock, as the
// program's lock order has it). A geometry in no world shares one lock of
// the same rank with every other.
class krContactLockHold
{
public:
    explicit krContactLockHold(const krGeometry* geometry);
    ~krContactLockHold();
    krContactLockHold(const krContactLockHold&) = delete;
    krContactLockHold& operator=(const krContactLockHold&) = delete;

private:
    os::SpinLock& lock_;
};

// Through the queue of the geometry's world; at once for a geometry in no
// world.
void RunAfterContact(const krGeometry* geometry, std::function<void()> work);

// An entity as queued work holds it: by its scene and id, so that work for an
// entity deleted before the queue runs finds nothing (a receiver in no scene,
// nothing at all). Taken on any thread,
// looked up on the main thread.
class krQueuedEntity
{
public:
    explicit krQueuedEntity(krMessageReceiver* entity)
        : scene_(entity ? entity->GetOwnerScene() : nullptr), id_(entity ? entity->GetEntityId() : 0),
          outsideScene_(scene_ ? nullptr : entity)
    {
    }
    // Null once the entity is gone, or when it is no T. A receiver outside
    // any scene has no id to look up: its owner keeps it alive, as before.
    template <class T> T* Get() const
    {
        return dynamic_cast<T*>(scene_ ? krScene::GetEntity(scene_, id_) : outsideScene_);
    }

private:
    krScene* scene_;
    int32_t id_;
    krMessageReceiver* outsideScene_;
};

// A copy of the contact for work that runs later: the library's record lives
// only while a threaded pass offers it, so such a copy leaves it out.
krContact ContactToKeep(const krContact& contact);

// The damage world objects pass on to the other side of a contact (kind 1,
// credited to the source, with a copy of the contact), through the queue.
void PassDamageOn(const krContact& contact, int32_t source, float amount);
