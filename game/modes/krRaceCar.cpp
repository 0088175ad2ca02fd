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
    // The car's reset of its driver's status.
    car.controls.Brake = 1.0f;
    car.controls.Throttle = 0.0f;
    car.controls.Steering = 0.0f;
    car.controls.Handbrake = 0;
    car.controls.Boost = 0;
    // Then the finish line's own.
    car.controls.Handbrake = 1;
    car.invulnerable = 1;
    car.race.finished = 1;
}
