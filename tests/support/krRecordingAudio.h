#pragma once
// An audio device for tests: records the calls the engine makes, hands out
// silent sounds and plays no temp sound.
#include "engine/devices/audio/krAudio.h"
#include "engine/devices/audio/krNullSound.h"

#include <vector>

class krRecordingAudio : public krAudio
{
public:
    using krAudio::PlayTempSound;

    void Init() override { ++inits; }
    void AddListener(krAudioListener*) override {}
    void RemoveListener(krAudioListener*) override {}
    void Update(float dt) override { updates.push_back(dt); }
    krSound* CreateSound(krSoundSource&) override { return new krNullSound; }
    void ReleaseSound(krSound* sound) override { delete sound; }
    void PlayTempSound(krSoundSource&, const krVertex&, float, float, float, krSoundEvent*) override {}
    void PlayTempSound(krSoundSource&, float, krSoundEvent*) override {}
    void SetMasterVolume(float volume) override { masterVolumes.push_back(volume); }
    void PrintStats() override {}

    int inits = 0;
    std::vector<float> updates;
    std::vector<float> masterVolumes;
};
