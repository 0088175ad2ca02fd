#pragma once
// The car's gearbox and engine curve: engine speed from road speed and gear,
// torque from the torque table, the gear with the most pull and the drive
// force at the wheels. Single precision in the written order, so that worked
// numbers reproduce. All read the settings' torque table, gear ratios and the
// radius of the first wheel; without a first wheel of positive radius the
// engine idles (1000 rpm), the best gear is 1 and there is no drive force.
#include "game/cardata/krCarSettings.h"

#include <cstdint>

inline constexpr float kIdleRpm = 1000.0f;
inline constexpr float kMaxRpm = 10000.0f;

// gear: -1 (reverse) to 6; others are taken as the nearest of these.
float CarEngineRpm(const krCarSettings& settings, float speed, int32_t gear);
// Between the two table entries around rpm; an rpm outside the table takes
// its nearest end.
float CarTorque(const krCarSettings& settings, float rpm);
// 1 to 6; equal forces go to the higher gear.
int32_t CarBestGear(const krCarSettings& settings, float speed);
float CarDriveForce(const krCarSettings& settings, float torque, int32_t gear, float factor);
