#pragma once
// The car's sounds: its volume group, the one-shot and looping sounds, the
// crash sounds by tier and the engine sound with the fake gears that drive it.
#include "engine/devices/audio/krVolumeGroup.h"
#include "game/car/state/sounds/krEngineSound.h"

#include <cstdint>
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

struct krCarSounds
{
    explicit krCarSounds(krAudio* audio) : engineSound(audio) {}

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
