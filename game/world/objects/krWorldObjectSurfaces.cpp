#include "engine/core/base/krClassId.h"
#include "engine/physics/geometry/krGeometry.h"
#include "game/world/objects/krWorldObject.h"

namespace
{
// The car's class, which sits on a higher rung.
constexpr int32_t kCarClassId = ComputeClassId("krNewCar");

krCarWheelSurfaces* CarOf(const krGeometry* geometry)
{
    krMessageReceiver* receiver = geometry ? geometry->receiver : nullptr;
    if (!receiver || !receiver->IsKindOf(kCarClassId)) return nullptr;
    return dynamic_cast<krCarWheelSurfaces*>(receiver);
}
} // namespace

void krWorldObject::OnCollision(krCollisionData* collision)
{
    if (hidden)
    {
        collision->accept = false;
        return;
    }
    krCarWheelSurfaces* car = CarOf(collision->otherGeometry);
    if (softCollision)
    {
        if (car) car->ApplyWheelSlowdown(surfSlowdown, surfSlowdownThreshold);
        // Nothing collides with a soft object.
        collision->accept = false;
        return;
    }
    if (car) car->ApplyWheelSurface(collision->otherGeometry, GetSurface(), tireSmokeIndex);
}
