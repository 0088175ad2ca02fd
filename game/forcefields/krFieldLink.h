#pragma once
// How a force field's geometry meets the rest of the game, the same for every
// shape: its masks and flags, entering and leaving the physics world through
// the scene's owner, its placement, the owner it spares, and the pair test
// that keeps the owner and already pushed bodies out. The lock guards what the
// collision pass and the update share (the kind's records and the hit list);
// it is taken inside the world's contact lock, and nothing is taken under it.
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/forcefields/krFieldRules.h"
#include "platform/os/SpinLock.h"

#include <cstdint>

class krBody;
class krGeometry;
class krMessageReceiver;
class krScene;

class krFieldLink
{
public:
    // The geometry gets the field's category, these collide bits, the query
    // flag and the field as its receiver.
    krFieldLink(krGeometry& geometry, uint32_t collideBits, krMessageReceiver* field);
    krFieldLink(const krFieldLink&) = delete;
    krFieldLink& operator=(const krFieldLink&) = delete;

    // Adds bit 0 to the collide bits, or takes it away.
    void SetWorldCollision(bool on);
    void Enter(krScene* scene);
    void Leave(krScene* scene);
    void Place(const krUpdateOrientationData& placement, const krVertex& posOffset);
    void ReadOwner(const krUpdateEffectVarData& variable);
    // Refuses the owner's pairs (unless it may be hit) and bodies already
    // pushed; leaves bodiless pairs as they came.
    void Veto(krCollisionData& collision, bool canHitOwner);
    // Takes the lock itself.
    void Hit(const krBody& body);
    size_t HitCount() const;

    os::SpinLock& Lock() const { return lock_; }
    // True while the geometry's world runs a collision pass on workers.
    bool InThreadedPass() const;

    // The lock for a touch's record or the pair test, taken only in a threaded
    // pass: otherwise the main thread alone runs the pass and the update, and
    // taking the lock would cost more than the record.
    class PassGuard
    {
    public:
        explicit PassGuard(const krFieldLink& link) : lock_(link.InThreadedPass() ? &link.lock_ : nullptr)
        {
            if (lock_) lock_->Lock();
        }
        ~PassGuard()
        {
            if (lock_) lock_->Unlock();
        }
        PassGuard(const PassGuard&) = delete;
        PassGuard& operator=(const PassGuard&) = delete;

    private:
        os::SpinLock* lock_;
    };

    int32_t ownerId = 0;

private:
    krGeometry& geometry_;
    const uint32_t collideBits_;
    mutable os::SpinLock lock_{os::LockRank::Leaf};
    krFieldHitList hits_;
};
