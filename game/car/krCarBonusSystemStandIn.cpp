#include "game/car/krCarBonusSystemStandIn.h"

#include "game/car/krNewCar.h"

krCarBonusSystem::krCarBonusSystem(krCarBonusReceiver* owner, krNewCar* car)
    : driver(owner), carId(car ? car->GetEntityId() : 0)
{
}
