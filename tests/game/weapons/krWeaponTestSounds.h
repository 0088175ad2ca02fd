#pragma once
// An audio device that keeps the name and place of every temp sound played by
// name, installed in the engine for the test's life.
#include "engine/runtime/krEngine.h"
#include "tests/support/krRecordingAudio.h"

#include <memory>
#include <vector>

class WeaponTestAudio : public krRecordingAudio
{
public:
    using krRecordingAudio::PlayTempSound;
    struct Played
    {
        krString file;
        krVertex position;
        float min, max;
    };
    void PlayTempSound(const krString& file, const krVertex& position, float min, float max, float,
                       krSoundEvent*) override
    {
        played.push_back({file, position, min, max});
    }
    std::vector<Played> played;
};

// Puts a recording device into the engine and takes it out again.
class WeaponTestSounds
{
public:
    WeaponTestSounds() { krEngine::Global().Init(nullptr, std::unique_ptr<krAudio>(audio), nullptr); }
    ~WeaponTestSounds() { krEngine::Global().ReleaseDevices(); }
    WeaponTestSounds(const WeaponTestSounds&) = delete;
    WeaponTestSounds& operator=(const WeaponTestSounds&) = delete;

    WeaponTestAudio* audio = new WeaponTestAudio;
};
