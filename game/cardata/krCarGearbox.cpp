/*
 * Turns road speed and gear into engine rpm through the first wheel's radius, the gear ratio and
 * the differential ratio. Torque is read by linear interpolation from a table with one entry per
 * 1000 rpm, and the best gear is the one giving the most force.
 */
#include "game/cardata/krCarGearbox.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;
constexpr float kNoForceYet = -100000.0f;
constexpr int32_t kTopGear = 6;

// The first wheel's radius, 0 when there is no usable one.
float DriveRadius(const krCarSettings& settings)
{
    if (settings.Wheels.empty()) return 0.0f;
    const float radius = settings.Wheels[0].Radius;
    return radius > 0.0f && std::isfinite(radius) ? radius : 0.0f;
}

float GearRatio(const krCarSettings& settings, int32_t gear)
{
    // Gear -1 maps to index 0 and gear 6 to index 7, so the ratio table needs eight entries.
    return settings.GearRatio[size_t(std::clamp(gear, -1, kTopGear) + 1)];
}

float ClampRpm(float rpm)
{
    if (kIdleRpm > rpm) return kIdleRpm;
    return std::min(kMaxRpm, rpm);
}

// The table value at rpm before the torque scalar.
float TableTorque(const krCarSettings& settings, float rpm)
{
    const int32_t last = int32_t(settings.Torque.size()) - 1;
    int32_t i = 0;
    // With Torque 100, 200, 300: rpm 1500 gives i 1, f 0.5 and 250. Rpm 3500 is past the end,
    // giving i 2, f capped at 1 and 300. A negative or NaN rpm gives i 0, f 0 and 100.
    if (rpm >= float(last + 1) * 1000.0f)
        i = last;
    else if (rpm > 0.0f)
        i = int32_t(rpm / 1000.0f);
    float f = (rpm - float(i) * 1000.0f) / 1000.0f;
    if (f < 0.0f || std::isnan(f))
        f = 0.0f;
    else
        f = std::min(1.0f, f);
    const float low = settings.Torque[size_t(i)];
    const float high = settings.Torque[size_t(std::min(i + 1, last))];
    return low + (high - low) * f;
}
} // namespace

float CarEngineRpm(const krCarSettings& settings, float speed, int32_t gear)
{
    const float radius = DriveRadius(settings);
    if (radius == 0.0f) return kIdleRpm;
    // Computes rpm = speed / radius * ratio * diff * 60 / (2 pi). For example, speed 10, radius
    // 0.5, ratio 2 and diff 3 give 7200 / 6.283, about 1146.
    float x = speed / radius;
    x = x * GearRatio(settings, gear);
    x = x * settings.DiffRatio;
    x = x * 60.0f;
    x = x / (kPi + kPi);
    return ClampRpm(x);
}

float CarTorque(const krCarSettings& settings, float rpm)
{
    return TableTorque(settings, rpm) * settings.TorqueScalar;
}

int32_t CarBestGear(const krCarSettings& settings, float speed)
{
    const float radius = DriveRadius(settings);
    if (radius == 0.0f) return 1;
    int32_t best = 1;
    // A start value that gear 1 replaces unless its force is lower still.
    float bestForce = kNoForceYet;
    const float s = speed / radius;
    for (int32_t gear = 1; gear <= kTopGear; ++gear)
    {
        const float ratio = GearRatio(settings, gear);
        float rpm = 60.0f * s;
        rpm = rpm * ratio;
        rpm = rpm * settings.DiffRatio;
        rpm = rpm / (kPi + kPi);
        const float torque = TableTorque(settings, ClampRpm(rpm));
        const float force = ratio * settings.TorqueScalar * settings.DiffRatio * torque;
        if (force >= bestForce)
        {
            best = gear;
            bestForce = force;
        }
    }
    return best;
}

float CarDriveForce(const krCarSettings& settings, float torque, int32_t gear, float factor)
{
    const float radius = DriveRadius(settings);
    if (radius == 0.0f) return 0.0f;
    float x = torque * GearRatio(settings, gear);
    x = x * settings.DiffRatio;
    x = x * factor;
    // Subtracting from zero negates the result, so a positive torque gives a negative force.
    return x / (0.0f - radius);
}
