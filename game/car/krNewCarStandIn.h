#pragma once
// Stand-in for the car until the car subsystem is built: the class the game
// finds its cars by and the script value that names a car. Delete when
// krNewCar lands.
#include "engine/core/base/krClass.h"
#include "engine/physics/body/krBody.h"

#include <cstdint>

class krNewCar : public krMessageReceiver
{
    KR_CLASS(krNewCar, krMessageReceiver)
public:
    // Copied from the car's set-up record.
    bool setupFlag = false;
    // Carries the car; where homing meshes aim.
    krBody chassisBody;
};

// The block of a "ruvex.Car" script value: the car's entity id, 0 for none.
struct krCarScriptValue
{
    int32_t carId = 0;
};

inline constexpr const char* kCarScriptTypeName = "ruvex.Car";
