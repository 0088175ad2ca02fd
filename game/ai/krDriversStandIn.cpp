#include "game/ai/krDriversStandIn.h"

#include "engine/net/krNetSessionStandIn.h"
#include "game/base/krRunningGame.h"
#include "game/car/krNewCar.h"

namespace
{
bool JoinAsCarDriver(krDriver& driver, krRunningGame* game, int32_t entityId)
{
    krScene* scene = game ? game->GetScene() : nullptr;
    if (!scene) return false;
    if (entityId == 0)
        entityId = scene->AddEntity(&driver);
    else if (!scene->AddEntityWithId(&driver, entityId))
        entityId = 0;
    // AddEntity answering 0 counts as a refusal, like a failed AddEntityWithId.
    if (entityId == 0) return false;
    krMessageReceiver* car = scene->GetEntity(driver.carId);
    // A car of another class is left without a driver id, though the join still succeeds.
    if (car && car->IsKindOf(krNewCar::ClassId)) static_cast<krNewCar*>(car)->driverId = entityId;
    return true;
}
} // namespace

bool krSmartRaceDriver::Activate(int32_t entityId)
{
    return JoinAsCarDriver(*this, game, entityId);
}

bool krNewRaceDriver::Activate(krCarNet* carNet, int32_t entityId)
{
    net = carNet;
    return JoinAsCarDriver(*this, game, entityId);
}
