#pragma once
// The wheels of a car's settings: the simulated wheels with their suspension,
// drive, brake, friction, slip, steering, boost and down-force values, and the
// fake wheels that copy a real wheel's motion.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

struct krWheelSettings
{
    // Prefix of the names of the model's sub-meshes that form the wheel.
    krString Name;
    // From the model.
    krVertex Position;
    float Radius = 0.0f;
    float SuspensionMin = 0.0f;
    // Both measured from SuspensionMin.
    float SuspensionCenter = 0.0f;
    float SuspensionTravel = 0.0f;
    float AccelForce = 0.0f;
    float BrakeForce = 0.0f;
    float CFM = 0.0f;
    float ERP = 0.0f;
    float RollFriction = 0.0f;
    float SideFriction = 0.0f;
    float SlipRoll = 0.0f;
    float SlipSide = 0.0f;
    // Radians.
    float SteerAngle0 = 0.0f;
    float SteerAngle1 = 0.0f;
    // In the engine's speed unit.
    float SteerVel0 = 0.0f;
    float SteerVel1 = 1.0f;
    float SlipHandbrake = 0.0f;
    float SlipAccel = 0.0f;
    float Oversteer = 1.0f;
    float OversteerPower = 1.0f;
    float OverPower = 1.0f;
    float BoostForce = 0.0f;
    float DownForce = 0.0f;
    float DownForcePower = 1.0f;
    float DownForceLerp = 0.0f;
    float BoostFriction = 0.0f;
    bool AlternateAccelDirection = false;
};

struct krFakeWheelSettings
{
    krString Name;
    // Index into the car's wheels of the wheel it copies; the first by default.
    int32_t Ref = 0;
    // From the model.
    krVertex Position;
    bool WheelPos = false;
    bool WheelRotation = true;
    bool SteerRotation = true;
};
