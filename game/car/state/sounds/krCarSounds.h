#pragma once
// The car's sounds: its volume group, the one-shot and looping sounds, the
// crash sounds by tier and the engine sound with the fake gears that drive it.
#include "engine/devices/audio/krVolumeGroup.h"
#include "game/car/state/sounds/krEngineSound.h"

#include <cstdint>
#include <span>
#include <vector>

class krAudio;
class krSound;

// The speeds one fake gear covers and its engine-sound rpm range.
struct krCarFakeGearRange
{
    float minSpeed = 0.0f;
    float minRpm = 0.0f;
    float maxSpeed = 0.0f;
    float maxRpm = 0.0f;
};

// The fields, reached only by the car and by tests' set-ups (krCarInternals).
struct krCarSoundsFields
{
    explicit krCarSoundsFields(krAudio* audio) : engineSound(audio) {}

    krVolumeGroup volumeGroup;
    krSound* boostSound = nullptr;
    krSound* burnoutSound = nullptr;
    krSound* skidSound = nullptr;
    krSound* gearSound = nullptr;
    krSound* hornSound = nullptr;
    std::vector<std::vector<krSound*>> crashSounds;
    krEngineSound engineSound;
    std::vector<krCarFakeGearRange> fakeGearTable;
    int32_t fakeGear = 0;
    float engineRpmValues[3] = {};
};

class krCarSounds : private krCarSoundsFields
{
public:
    using krCarSoundsFields::krCarSoundsFields;

    const krVolumeGroup& VolumeGroup() const { return volumeGroup; }
    const krSound* BoostSound() const { return boostSound; }
    const krSound* BurnoutSound() const { return burnoutSound; }
    const krSound* SkidSound() const { return skidSound; }
    const krSound* GearSound() const { return gearSound; }
    const krSound* HornSound() const { return hornSound; }
    const std::vector<std::vector<krSound*>>& CrashSounds() const { return crashSounds; }
    const krEngineSound& EngineSound() const { return engineSound; }
    const std::vector<krCarFakeGearRange>& FakeGearTable() const { return fakeGearTable; }
    int32_t FakeGear() const { return fakeGear; }
    std::span<const float, 3> EngineRpmValues() const { return engineRpmValues; }

private:
    friend class krNewCar;
    friend struct krCarInternals;
};
