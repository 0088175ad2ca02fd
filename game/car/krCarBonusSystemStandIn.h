#pragma once
// Stand-in for the bonus system of a player's car until the car's damage and
// bonus work builds it: the entity a human driver makes for its car and keeps
// in its scene, with the two fields the driver resets when the car respawns.
// It awards nothing. Delete when krCarBonusSystem lands.
#include "engine/core/base/krClass.h"

#include <cstdint>

class krCarBonusReceiver;
class krNewCar;

class krCarBonusSystem : public krMessageReceiver
{
    KR_CLASS(krCarBonusSystem, krMessageReceiver)
public:
    // driver: where the bonus goes (the car's driver).
    krCarBonusSystem(krCarBonusReceiver* driver, krNewCar* car);

    krCarBonusReceiver* driver;
    int32_t carId;
    uint8_t stuntInProgress = 0;
    float accumulated = 0.0f;
};
