#pragma once
// The silent device, for runs that want no audio driver: sounds are krNullSound
// objects, temp sounds play nothing.
#include "engine/devices/audio/krAudio.h"

class XboxAudio : public krAudio
{
public:
    void Init() override {}
    void AddListener(krAudioListener*) override {}
    void RemoveListener(krAudioListener*) override {}
    void Update(float) override {}

    // A streamed source's decoder is not taken: it goes with the source.
    krSound* CreateSound(krSoundSource& source) override;
    // Deletes the sound.
    void ReleaseSound(krSound* sound) override;

    // The source-taking forms say they are not supported; the by-name forms do
    // nothing at all.
    void PlayTempSound(krSoundSource& source, const krVertex& position, float min, float max, float volume,
                       krSoundEvent* event) override;
    void PlayTempSound(const krString&, const krVertex&, float, float, float, krSoundEvent*) override {}
    void PlayTempSound(krSoundSource& source, float volume, krSoundEvent* event) override;
    void PlayTempSound(const krString&, float, krSoundEvent*) override {}

    void SetMasterVolume(float) override {}
    void PrintStats() override {}
};
