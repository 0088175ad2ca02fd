#include "game/ai/krDriversStandIn.h"

#include "engine/net/krNetSessionStandIn.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"

bool krSmartRaceDriver::Activate(int32_t entityId)
{
    krScene* scene = game ? game->GetScene() : nullptr;
    if (!scene) return false;
    if (entityId == 0)
        entityId = scene->AddEntity(this);
    else if (!scene->AddEntityWithId(this, entityId))
        entityId = 0;
    if (entityId == 0) return false;
    krMessageReceiver* car = scene->GetEntity(carId);
    if (car && car->IsKindOf(krNewCar::ClassId)) static_cast<krNewCar*>(car)->driverId = entityId;
    return true;
}
