// The collision pass: candidate pairs from the space, the cull rules, the
// receivers' vetoes, then the narrow phase with its messages and contacts.
#include "engine/core/console/krConsoleHub.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krBody.h"
#include "engine/physics/world/krContactOffer.h"
#include "engine/physics/world/krCullRules.h"
#include "engine/physics/world/krGeometry.h"
#include "engine/physics/world/krNarrowPhase.h"
#include "engine/physics/world/krPhysicsWorld.h"

#include <memory>

namespace
{

constexpr int32_t PairContacts = 50;
constexpr int32_t LoneTestContacts = 4096;

krCullSide CullSide(const krGeometry& geometry)
{
    krCullSide side;
    side.flags = geometry.flags;
    const krBody* body = geometry.GetBody();
    side.hasBody = body != nullptr;
    side.bodyEnabled = body && body->IsEnabled();
    return side;
}

// False when the geometry's receiver drops the pair.
bool ReceiverKeeps(krGeometry& geometry, krGeometry& other)
{
    if (!geometry.receiver) return true;
    krCollisionCullData cull{};
    cull.geometry = &geometry;
    cull.otherGeometry = &other;
    cull.collide = true;
    krSendMessage<krCollisionCull>(*geometry.receiver, cull);
    return cull.collide;
}

// krCollision to the geometry's receiver, which joins the force receivers when
// it wants krPhysicsForce; false when it refuses the pair.
bool ReceiverAccepts(krGeometry& geometry, krGeometry& other, krForceReceivers& forceReceivers)
{
    krMessageReceiver* receiver = geometry.receiver;
    if (!receiver) return true;
    krCollisionData collision{};
    collision.geometry = &geometry;
    collision.otherGeometry = &other;
    collision.accept = true;
    krSendMessage<krCollision>(*receiver, collision);
    forceReceivers.NoteTold(receiver);
    return collision.accept;
}

bool IsQuietTowards(const krGeometry& geometry, const krGeometry& other)
{
    return geometry.HasFlag(krGeometry::Quiet) && !other.HasFlag(krGeometry::Query);
}

} // namespace

void krPhysicsWorld::Collide()
{
    if (!space)
    {
        krConsoleHub::PrintfLevel1("^1Physics: a collision pass needs the world's space^7");
        return;
    }
    BeginCollisionPass();
    defersStateChanges_ = space->IsMulticore();
    space->Collide(this, &NearCallback);
    defersStateChanges_ = false;
    EndCollisionPass();
}

void krPhysicsWorld::RunOnMainThread(std::function<void()> work)
{
    if (!defersStateChanges_)
    {
        work();
        return;
    }
    QueueAfterPass(std::move(work));
}

void krPhysicsWorld::CollideGeometry(krGeometry* geometry)
{
    if (!space || !geometry || !geometry->GetGeometryHandle()) return;
    BeginCollisionPass();
    space->Collide2(this, geometry->GetGeometryHandle(), &NearCallback);
    EndCollisionPass();
}

void krPhysicsWorld::NearCallback(void* data, dGeomID o1, dGeomID o2)
{
    auto* world = static_cast<krPhysicsWorld*>(data);
    auto* first = static_cast<krGeometry*>(dGeomGetData(o1));
    auto* second = static_cast<krGeometry*>(dGeomGetData(o2));
    // A wrapper that went during the pass left its library geometry behind.
    if (!first || !second) return;
    // Most pairs are settled by the flags; bodies cost two library calls each.
    const krCullByFlags verdict = CullByFlags(first->flags, second->flags);
    if (verdict == krCullByFlags::Dropped) return;
    if (verdict == krCullByFlags::NeedsBodies && !BodiesPassCullRules(CullSide(*first), CullSide(*second)))
        return;
    if (!ReceiverKeeps(*first, *second)) return;
    if (!ReceiverKeeps(*second, *first)) return;
    world->CollidePair(first, second);
}

int32_t krPhysicsWorld::CollidePair(krGeometry* first, krGeometry* second)
{
    if (!first || !second) return 0;
    // Neither can be a space to descend into: the world's space is our own
    // tree rather than a library geometry, and every krGeometry wraps a shape.
    dContact contacts[PairContacts];
    const int32_t count = CollideLibraryPair(first->GetGeometryHandle(), second->GetGeometryHandle(),
                                             PairContacts, &contacts[0].geom, int(sizeof(dContact)));
    if (count == 0) return 0;
    os::SpinLockGuard guard(contactLock);
    return HandleTouchingPair(first, second, contacts, count);
}

int32_t krPhysicsWorld::HandleTouchingPair(krGeometry* first, krGeometry* second, dContact* contacts,
                                           int32_t count)
{
    krForceReceivers forceReceivers;
    if (!IsQuietTowards(*second, *first) && !ReceiverAccepts(*first, *second, forceReceivers)) return 0;
    if (!IsQuietTowards(*first, *second) && !ReceiverAccepts(*second, *first, forceReceivers)) return 0;
    krContactSenders senders;
    for (int32_t i = 0; i < count; ++i)
        if (!OfferAndJoin(first, second, contacts[i], forceReceivers, senders)) break;
    return count;
}

bool krPhysicsWorld::CollideGeometries(krPhysicsWorld* world, krGeometry* first, krGeometry* second)
{
    if (!first || !second) return false;
    if (world)
    {
        world->FlushPendingGeometry();
        return world->CollidePair(first, second) != 0;
    }
    // One buffer for every test without a world.
    static const std::unique_ptr<dContact[]> buffer(new dContact[LoneTestContacts]);
    const int32_t count = CollideLibraryPair(first->GetGeometryHandle(), second->GetGeometryHandle(),
                                             LoneTestContacts, &buffer[0].geom, int(sizeof(dContact)));
    krContactSenders senders;
    for (int32_t i = 0; i < count; ++i)
    {
        const krContactOffer offer = OfferContact(buffer[i], *first, *second, senders);
        if (offer.refused && !offer.keepOffering) break;
    }
    return count > 0;
}
