#pragma once
// Stand-in for the car until the car subsystem is built: the class the game
// finds its cars by, the camera settings a car keeps per camera mode, and the
// script value that names a car. Delete when krNewCar lands.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krQuaternion.h"

#include <cstdint>

// One camera mode's settings of a car; offsets relative to the car.
struct CameraSettings
{
    krQuaternion rotation;
    float cameraOffset[3] = {};
    float targetOffset[3] = {};
};

class krNewCar : public krMessageReceiver
{
    KR_CLASS(krNewCar, krMessageReceiver)
public:
    // Copied from the car's set-up record.
    bool setupFlag = false;
};

// The block of a "ruvex.Car" script value: the car's entity id, 0 for none.
struct krCarScriptValue
{
    int32_t carId = 0;
};

inline constexpr const char* kCarScriptTypeName = "ruvex.Car";
