#pragma once
// Stand-in for the bonus system of a player's car until the car's damage and
// bonus work builds it: the entity a human driver makes for its car and keeps
// in its scene, with the jump state the driver resets when the car respawns.
// It awards nothing. Delete when krCarBonusSystem lands.
#include "engine/core/base/krClass.h"

#include <cstdint>
#include <memory>

class krCarBonusReceiver;
class krNewCar;

class krCarBonusSystem : public krMessageReceiver
{
    KR_CLASS(krCarBonusSystem, krMessageReceiver)
public:
    struct JumpState
    {
        bool jumping = false;
        float airTime = 0.0f;
    };

    // None for a driver without a car.
    static std::unique_ptr<krCarBonusSystem> Create(krCarBonusReceiver* driver, krNewCar* car);
    krCarBonusSystem(krCarBonusReceiver& driver, krNewCar& car);

    krCarBonusReceiver* driver;
    int32_t carId;
    JumpState jump;
};
