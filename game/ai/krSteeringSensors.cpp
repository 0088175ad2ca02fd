// The sensors: placing and colliding them, and what their contacts record.
#include "engine/core/console/krConsoleHub.h"
#include "game/ai/krSteeringBehaviours.h"
#include "game/car/krNewCar.h"
#include "game/world/objects/krCollisionObject.h"
#include "game/world/objects/krWorldObject.h"

#include <algorithm>

// The car is recorded first, so this collide compares contacts against the car's current position
// and receiver.
void krSteeringBehaviours::RefreshSensors(krNewCar& car)
{
    RecordCar(car);
    const krVertex size = car.Settings() ? car.Settings()->ChassisHalfExtents : krVertex::Zero;
    // From the car's centre to 1000 + 2 hz ahead.
    sensorBox.SetHalfExtents({size.x + 15.0f, size.y + 15.0f, size.z + 500.0f, 0.0f});
    // The offset equals minus the half depth, so the box's near face sits at the car's centre.
    // With size.z 100 the box spans 0 to 1200 ahead.
    sensorBox.SetOffset({0.0f, 0.0f, -500.0f - size.z, 0.0f});
    {
        os::SpinLockGuard guard(lock_);
        // The record is cleared before colliding, so only this pass's contacts can set it.
        obstacle_.found = false;
    }
    const krVertex position = car.Body().GetPosition();
    sensorBox.SetPosition(position);
    sensorBox.SetQuaternion(car.Body().GetQuaternion());
    sensorBox.Collide();

    const krMatrix33 rotation = car.Body().GetRotation();
    const krVertex origin = position + krVertex{0.0f, 2.0f * size.y, 0.0f, 0.0f};
    for (Feeler& feeler : feelers)
    {
        feeler.ray->Set(origin, (rotation * feeler.localDirection).Normalized());
        feeler.ray->Collide();
    }
}

void krSteeringBehaviours::Consider(const krGeometry& other)
{
    // Only geometry in the obstacle categories counts.
    if ((other.GetCategoryBits() & kObstacleCategories) == 0) return;
    const krVertex at = other.GetPosition();
    const krBox bounds = other.GetBoundingBox();
    const float radius = std::max(bounds.halfExtents.x, bounds.halfExtents.z);
    const krMatrix33 rotation = other.GetRotation();
    // The geometry is read before locking, which keeps the lock short.
    os::SpinLockGuard guard(lock_);
    // The recorded car's own geometry is ignored.
    if (carReceiver_ && other.receiver == carReceiver_) return;
    const float distance = DistanceSquared(carPosition_, at);
    // Nearest by squared distance. A tie keeps the earlier record.
    if (obstacle_.found && !(distance < obstacle_.distance)) return;
    obstacle_ = {true, at, distance, radius, rotation};
}

void krSteeringBehaviours::OnCollision(krCollisionData& collision)
{
    if (collision.geometry != &sensorBox) return;
    Consider(*collision.otherGeometry);
    // The box finds obstacles; it never pushes anything.
    collision.accept = false;
}

void krSteeringBehaviours::OnContact(krContact& contact)
{
    if (contact.geometry == &sensorBox)
    {
        // Skips this object's own geometry, such as the feelers.
        if (contact.otherReceiver == this) return;
        Consider(*contact.otherGeometry);
        // No joint is made, so the box never pushes anything.
        contact.createJoint = false;
        return;
    }
    for (Feeler& feeler : feelers)
    {
        if (contact.geometry != feeler.ray.get()) continue;
        // Exactly these classes, not those derived from them.
        const int32_t otherClass = contact.otherReceiver ? contact.otherReceiver->GetClassId() : 0;
        if (otherClass == krWorldObject::ClassId)
        {
            feeler.hit = true;
            // With depth 30 on a ray of length 100: (100 - 30) / 100 = 0.7.
            feeler.fraction = (kFeelerLength - contact.depth) / kFeelerLength;
            feeler.normal = contact.normal;
        }
        if (otherClass == krCollisionWall::ClassId) krConsoleHub::Printf("Muurtje...");
        // Set for every feeler contact, so the rays never push anything.
        contact.createJoint = false;
    }
}
