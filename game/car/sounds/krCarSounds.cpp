// The car's sounds: a make-believe gearbox whose only output is the rpm the
// engine sound plays (and its gear click), the player's car volume, the
// one-shot and looping sounds kept at the chassis, the skid and the tyre
// smoke of the surface the car last drove on.
#include "engine/devices/audio/krSound.h"
#include "game/car/math/krCarMath.h"
#include "game/car/krNewCar.h"

#include <algorithm>
#include <cmath>

namespace
{
// The share of the way to idle the rpm sinks per step without throttle.
constexpr float kIdleApproach = 0.02f;
constexpr float kSkidSteer = 0.7f;
constexpr float kSkidHandbrake = 0.1f;
constexpr float kSkidSpeed = 100.0f;
constexpr float kSkidRate = 5.0f;
constexpr int32_t kTireSmokeCount = 8;
} // namespace

void krNewCar::UpdateSoundRpm(float& rpm, float kmh, float throttle)
{
    if (sounds.fakeGearTable.empty()) return;
    if (!(throttle > 0.0f))
    {
        // The gear stays; the rpm sinks towards idle.
        rpm += (sounds.fakeGearTable[0].minRpm - rpm) * kIdleApproach;
        return;
    }
    const int32_t last = int32_t(sounds.fakeGearTable.size()) - 1;
    const int32_t before = sounds.fakeGear;
    int32_t gear = std::clamp(sounds.fakeGear, 0, last);
    while (gear > 0 && kmh < sounds.fakeGearTable[size_t(gear)].minSpeed)
        --gear;
    while (gear < last && kmh >= sounds.fakeGearTable[size_t(gear)].maxSpeed)
        ++gear;
    sounds.fakeGear = gear;
    if (gear != before) sounds.engineSound.QueueGearClick();
    const krCarFakeGearRange& range = sounds.fakeGearTable[size_t(gear)];
    // A gear whose speeds are one speed is at its top at once.
    const float span = range.maxSpeed - range.minSpeed;
    const float t = span != 0.0f ? std::clamp((kmh - range.minSpeed) / span, 0.0f, 1.0f) : 1.0f;
    rpm = range.minRpm + (range.maxRpm - range.minRpm) * t;
}

void krNewCar::UpdateCarSounds(float dt, const krVertex& position, const krVertex& velocity)
{
    // Every step, so that the option takes effect at once; unset is silent.
    sounds.volumeGroup.SetVolume(CarVariable(Game().GetSettings(), u"CarVolume", 0.0f));
    for (krSound* sound :
         {sounds.boostSound, sounds.burnoutSound, sounds.gearSound, sounds.skidSound, sounds.hornSound})
        if (sound) sound->SetPosition(position, velocity);

    if (condition.health == 0.0f)
    {
        if (sounds.skidSound) sounds.skidSound->SetVolume(0.0f);
        for (int32_t k = 0; k < kTireSmokeCount; ++k)
            if (looks.effectVars[size_t(krCarVarTireSmoke0 + k)].value != 0.0f)
                SetEffectVarSlot(krCarVarTireSmoke0 + k, 0.0f);
        return;
    }
    if (sounds.burnoutSound) sounds.burnoutSound->SetVolume(0.0f);
    const float v = velocity.Length();
    const bool sliding = std::fabs(aids.steerValue) > kSkidSteer || aids.handbrakeValue > kSkidHandbrake;
    const bool skidding = !inAir && ((sliding && v > kSkidSpeed) || v * inputs.controls.Brake > kSkidSpeed);
    if (sounds.skidSound)
        sounds.skidSound->SetVolume(
            Approach(sounds.skidSound->GetVolume(), skidding ? 1.0f : 0.0f, kSkidRate * dt));
    for (int32_t k = 0; k < kTireSmokeCount; ++k)
        SetEffectVarSlot(krCarVarTireSmoke0 + k, skidding && k == looks.tireSmokeIndex ? 1.0f : 0.0f);
}
