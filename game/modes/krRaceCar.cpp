#include "game/modes/krRaceCar.h"

#include "engine/core/scene/krScene.h"
#include "game/car/krNewCar.h"

krNewCar* FindRaceCar(const krScene* scene, int32_t id)
{
    krMessageReceiver* entity = krScene::GetEntity(scene, id);
    return entity && entity->IsKindOf(krNewCar::ClassId) ? static_cast<krNewCar*>(entity) : nullptr;
}

void PutInFinishedState(krNewCar& car)
{
    car.ResetDriverStatus();
    car.controls.Handbrake = 1;
    car.invulnerable = 1;
    car.race.finished = 1;
}
