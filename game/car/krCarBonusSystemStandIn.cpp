#include "game/car/krCarBonusSystemStandIn.h"

#include "game/car/krNewCar.h"

std::unique_ptr<krCarBonusSystem> krCarBonusSystem::Create(krCarBonusReceiver* driver, krNewCar* car)
{
    if (!driver || !car) return nullptr;
    return std::make_unique<krCarBonusSystem>(*driver, *car);
}

krCarBonusSystem::krCarBonusSystem(krCarBonusReceiver& owner, krNewCar& car)
    : driver(&owner), carId(car.GetEntityId())
{
}
