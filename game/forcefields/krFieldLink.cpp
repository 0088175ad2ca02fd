/*
 * Ties a force field's geometry to the physics world. The constructor sets its masks, query flag
 * and receiver. Enter and Leave send the geometry to the scene's owner, and Place and ReadOwner
 * follow the field. During the collision pass Veto decides each pair under a PassGuard, while Hit
 * adds pushed bodies under the spin lock, which is the hit list Veto reads.
 */
#include "game/forcefields/krFieldLink.h"

#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krPhysicsWorld.h"

krFieldLink::krFieldLink(krGeometry& geometry, uint32_t collideBits, krMessageReceiver* field)
    : geometry_(geometry), collideBits_(collideBits)
{
    geometry_.SetCategoryBits(kFieldCategory);
    geometry_.SetCollideBits(collideBits_);
    // Tested against bodies at rest too.
    geometry_.flags |= krGeometry::Query;
    geometry_.receiver = field;
}

void krFieldLink::SetWorldCollision(bool on)
{
    // Rebuilt from the constructor's bits each time, so switching world collision off gives back
    // exactly those bits.
    geometry_.SetCollideBits(FieldCollideBits(collideBits_, on));
}

void krFieldLink::Enter(krScene* scene)
{
    SendFieldGeometry(scene, krGeometryAdd::ClassId, &geometry_);
}

void krFieldLink::Leave(krScene* scene)
{
    SendFieldGeometry(scene, krGeometryDel::ClassId, &geometry_);
}

void krFieldLink::Place(const krUpdateOrientationData& placement, const krVertex& posOffset)
{
    geometry_.SetTransform(FieldPlacement(placement.transform, posOffset));
}

void krFieldLink::ReadOwner(const krUpdateEffectVarData& variable)
{
    ReadFieldOwner(variable.variableId, variable.value, ownerId);
}

void krFieldLink::Veto(krCollisionData& collision, bool canHitOwner)
{
    krGeometry* other = collision.otherGeometry;
    if (!other) return;
    if (!canHitOwner && IsFieldOwner(other->GetReceiver(0), ownerId))
    {
        collision.accept = false;
        return;
    }
    const PassGuard hold(*this);
    // Until a body is pushed the answer is the accepting one the pass sends,
    // so the body need not be looked up.
    if (hits_.Size() == 0 && collision.accept) return;
    const krBody* body = other->GetBody();
    if (!body) return;
    // A body already in the hit list is refused; any other body is accepted.
    collision.accept = !hits_.Contains(body);
}

void krFieldLink::Hit(const krBody& body)
{
    // Always takes the lock, unlike Veto, which takes it only in a threaded pass.
    os::SpinLockGuard hold(lock_);
    hits_.Add(&body);
}

bool krFieldLink::InThreadedPass() const
{
    return geometry_.world && geometry_.world->DefersStateChanges();
}

size_t krFieldLink::HitCount() const
{
    os::SpinLockGuard hold(lock_);
    return hits_.Size();
}
