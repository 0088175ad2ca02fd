/*
 * Handles collisions against a world object. A hidden object rejects every contact. A soft object
 * slows a colliding car's wheels and rejects the contact. Otherwise a car receives this object's
 * surface and tire smoke index. CarOf gives null for receivers that are not car wheel surfaces.
 */
#include "engine/physics/world/krGeometry.h"
#include "game/base/views/krCarWheelSurfaces.h"
#include "game/world/objects/krWorldObject.h"

namespace
{
krCarWheelSurfaces* CarOf(const krGeometry* geometry)
{
    return geometry ? dynamic_cast<krCarWheelSurfaces*>(geometry->receiver) : nullptr;
}
} // namespace

void krWorldObject::OnCollision(krCollisionData& collision)
{
    if (hidden)
    {
        collision.accept = false;
        return;
    }
    krCarWheelSurfaces* car = CarOf(collision.otherGeometry);
    if (softCollision)
    {
        if (car) car->ApplyWheelSlowdown(surfSlowdown, surfSlowdownThreshold);
        // Nothing collides with a soft object.
        collision.accept = false;
        return;
    }
    if (car) car->ApplyWheelSurface(collision.otherGeometry, GetSurface(), tireSmokeIndex);
}
