/*
 * A physics ray that receives its own collision messages. Cast resets the last hit, sets the
 * length and collides the ray with the running game's physics world, and OnContact keeps the
 * contact with the smallest depth. When a caller has set targetGeometry, the ray is then collided
 * with that geometry directly, and the cast succeeds only if the nearest hit overall is the
 * target.
 */
#include "engine/viewray/krViewRay.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "engine/runtime/krGameAccess.h"

namespace
{

constexpr float RayLength = 50000.0f;
// A sentinel: a cast whose closestDistance is still this value had no contact.
constexpr float NoHit = 1e9f;
constexpr uint32_t ViewRayCategory = 0x10;

} // namespace

void krViewRay::DeclareMessages(krMessageDeclarer<krViewRay>& messages)
{
    messages.Handle<krCollisionCull, &krViewRay::OnCollisionCull>();
    messages.Handle<krContact, &krViewRay::OnContact>();
}

krViewRay::krViewRay() : krRayGeometry(RayLength)
{
    // The constructor sets the Query and Quiet flags and makes the ray its own receiver, so
    // contacts arrive in OnContact.
    flags |= Query | Quiet;
    SetCategoryBits(ViewRayCategory);
    SetCollideBits(0xFFFFFFFFu);
    receiver = this;
}

bool krViewRay::Cast(float length)
{
    closestDistance = NoHit;
    // An earlier cast's hit must not answer for this one.
    hitGeometry = nullptr;
    SetLength(length);
    SetParams(false, false);
    krPhysicsWorld* world = GetGamePhysicsWorld();
    if (!world)
    {
        krConsoleHub::PrintfLevel1("^1krViewRay: no level with a physics world is loaded^7");
        // The target is cleared on this path too, so it never carries over to the next cast.
        targetGeometry = nullptr;
        return false;
    }
    world->CollideGeometry(this);
    if (!targetGeometry) return closestDistance != NoHit;
    // The direct pass lets the target win even if the world pass did not report it, as long as its
    // contact is nearer than any other hit.
    krPhysicsWorld::CollideGeometries(world, this, targetGeometry);
    const bool seen = hitGeometry == targetGeometry;
    targetGeometry = nullptr;
    return seen;
}

void krViewRay::OnCollisionCull(const krCollisionCullData&)
{
    // Every pair is wanted.
}

void krViewRay::OnContact(const krContact& contact)
{
    // The negated comparison also refuses a NaN depth, and an equal depth keeps the earlier hit.
    if (!(closestDistance > contact.depth)) return;
    hitGeometry = contact.otherGeometry;
    hitPosition = contact.position;
    hitNormal = contact.normal;
    closestDistance = contact.depth;
}
