/*
 * Collision and contact handlers for traffic shapes, which may run on a collision worker. During
 * the pass they only change the collision or contact record and the car's hit flag. Messages are
 * sent later through AfterTrafficPass. The deferred work captures ids or a queued entity instead
 * of pointers and looks them up again, so if the manager or the target has gone by then, the work
 * is dropped.
 */
#include "engine/core/scene/krScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/base/messages/krDamageMessages.h"
#include "game/base/messages/krEntityMessages.h"
#include "game/base/records/krCollisionCategories.h"
#include "game/missions/actions/krTrafficManager.h"
#include "game/world/objects/krContactWork.h"

namespace
{
// What smashes the level geometry a traffic shape touches.
constexpr float kTrafficSmashDamage = 100000.0f;
constexpr int32_t kTrafficSmashKind = 1;

// The car or wreck a traffic shape belongs to; null for another shape.
const krTrafficShapeOwner* TrafficShapeOwner(const krGeometry* geometry)
{
    // The cast is unchecked: any non-null userPointer is read as a krTrafficShapeOwner.
    return geometry ? static_cast<const krTrafficShapeOwner*>(geometry->userPointer) : nullptr;
}

// Run on the main thread once the pass is over; at once without a world.
void AfterTrafficPass(krGeometry* geometry, std::function<void()> work)
{
    // Work is queued when the geometry belongs to a world. Otherwise it runs immediately, on
    // whichever thread this is.
    if (geometry && geometry->world)
        geometry->world->QueueAfterPass(std::move(work));
    else
        work();
}
} // namespace

void krTrafficManager::OnCollision(krCollisionData& collision)
{
    // The comparison is equality on all the category bits, so a probe is refused without marking
    // any car hit.
    if (collision.otherGeometry->GetCategoryBits() == krCollisionCategory::kProbe)
    {
        collision.accept = false;
        return;
    }
    const krTrafficShapeOwner* owner = TrafficShapeOwner(collision.geometry);
    krTrafficCar* car = owner ? owner->car : nullptr;
    // A shape with no car, or a car with no route, keeps its contact and changes nothing.
    if (!car || !car->route) return;
    car->hit = 1;
    collision.accept = false;
    // A shape without a receiver killed it as no entity does.
    const krMessageReceiver* other = collision.otherGeometry->receiver;
    krEntityKilledData kill{other ? other->GetEntityId() : 0, GetEntityId()};
    krScene* scene = GetOwnerScene();
    const int32_t self = GetEntityId();
    // The lambda captures the scene, the id and the record by value, not this.
    AfterTrafficPass(collision.geometry,
                     [scene, self, kill]() mutable
                     {
                         // The manager is looked up again after the pass. If the id is gone, or
                         // now belongs to another kind of entity, nothing is sent.
                         auto* manager = dynamic_cast<krTrafficManager*>(krScene::GetEntity(scene, self));
                         if (!manager) return;
                         // links is iterated over a copy, so a link can change the list while it
                         // hears the kill.
                         for (const int32_t id : std::vector<int32_t>(manager->links))
                             if (krMessageReceiver* link = krScene::GetEntity(scene, id))
                                 krSendMessage<krEntityKilled>(*link, kill);
                     });
}

void krTrafficManager::OnContact(krContact& contact)
{
    krGeometry* other = contact.otherGeometry;
    // Only geometry with the world category bit and a receiver is smashed. Because it is deferred,
    // the damage lands once the pass is over.
    if (other && (other->GetCategoryBits() & krCollisionCategory::kWorld) != 0 && other->receiver)
    {
        const krQueuedEntity smashed(other->receiver);
        const int32_t self = GetEntityId();
        AfterTrafficPass(contact.geometry,
                         [smashed, self]
                         {
                             // Get returns null once the smashed entity no longer exists, and the
                             // damage is then skipped.
                             krMessageReceiver* target = smashed.Get<krMessageReceiver>();
                             if (!target) return;
                             krDamageMessageData damage;
                             damage.source = self;
                             damage.amount = kTrafficSmashDamage;
                             damage.kind = kTrafficSmashKind;
                             krSendMessage<krDamageMessage>(*target, damage);
                         });
    }
    // Only a wreck's contacts are changed from here on; a car's contact is left as it came.
    const krTrafficShapeOwner* owner = TrafficShapeOwner(contact.geometry);
    const krTrafficWreck* wreck = owner ? owner->wreck : nullptr;
    if (!wreck) return;
    contact.body = wreck->body.get();
    const krMatrix34 place = wreck->body->GetTransform();
    // This is the rotation's third column, the wreck's local z axis in world space.
    const krVertex length{place.m[0][2], place.m[1][2], place.m[2][2], 0.0f};
    const krVertex& normal = contact.normal;
    // Along the wreck's length, in the contact's plane; -z when either product
    // has no length.
    const krVertex across = Cross(normal, length);
    // For example, with normal (0,1,0) and length (0,0,1), across is (1,0,0) and along is (0,0,1).
    // If length is parallel to the normal, across is zero and the fallback is used.
    const krVertex along = Cross(across, normal);
    contact.frictionDirection = across.LengthSquared() > 0.0f && along.LengthSquared() > 0.0f
                                    ? along.Normalized()
                                    : krVertex{0.0f, 0.0f, -1.0f, 0.0f};
    // The second friction coefficient is a hundred times the first. Slip is zero along the first
    // direction and only just above zero along the second.
    contact.mu = 10000.0f;
    contact.mu2 = 1000000.0f;
    contact.slip1 = 0.0f;
    contact.slip2 = 0.000001f;
    contact.softErp = 0.9f;
    contact.softCfm = 0.0001f;
}
