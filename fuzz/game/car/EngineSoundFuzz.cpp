// The engine sound's definition reader on fuzz-made files, then a run of
// updates: whatever the file holds, the lists stay within their bounds, the
// smoothed inputs within [0, 1] (give or take the rounding), and every sound is given a finite volume and
// pitch, also for inputs that are not numbers.
#include "engine/core/config/krVariables.h"
#include "engine/devices/audio/krAudio.h"
#include "engine/devices/audio/krNullSound.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "fuzz/support/FuzzSteps.h"
#include "fuzz/support/FuzzText.h"
#include "game/car/state/sounds/krEngineSound.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// Keeps the volume and pitch it is given.
class KeptSound : public krNullSound
{
public:
    // The volume goes to the base node, so that GetOwnVolume reports it later; the pitch is kept
    // in a field. The harness checks both for finiteness after each update.
    void SetVolume(float volume) override { krVolumeNode::SetVolume(volume); }
    void SetPitch(float ratio) override { pitch = ratio; }
    float pitch = 1.0f;
};

// Records each sound it creates and drops it on release. This lets the harness check every live
// sound after each update, and check that none is left once the engine is gone.
class KeepingAudio : public krAudio
{
public:
    void Init() override {}
    void AddListener(krAudioListener*) override {}
    void RemoveListener(krAudioListener*) override {}
    void Update(float) override {}
    krSound* CreateSound(krSoundSource&) override
    {
        auto* sound = new KeptSound;
        made.push_back(sound);
        return sound;
    }
    void ReleaseSound(krSound* sound) override
    {
        std::erase(made, static_cast<KeptSound*>(sound));
        delete sound;
    }
    using krAudio::PlayTempSound;
    void PlayTempSound(krSoundSource&, const krVertex&, float, float, float, krSoundEvent*) override {}
    void PlayTempSound(krSoundSource&, float, krSoundEvent*) override {}
    void SetMasterVolume(float) override {}
    void PrintStats() override {}

    std::vector<KeptSound*> made;
};

// The engine's inputs are drawn from these: in range, large, negative, far out of range, NaN and
// infinity. Each of the eight is reachable through Next(8).
constexpr float kInputs[] = {0.0f,
                             0.3f,
                             1000.0f,
                             7000.0f,
                             -5.0f,
                             1e30f,
                             std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The sound loaders are set up once for the whole run, and only if none are registered yet.
    static const bool loaders = []
    {
        if (SoundFactory.Loaders.empty()) AddDefaultSoundFolderAndLoaders();
        return true;
    }();
    (void)loaders;
    fuzz::FuzzFiles files;
    files.Put(u"Audio\\NewEngineSounds\\Fuzz.XML", fuzz::AsText(data, size));
    KeepingAudio audio;
    krVolumeGroup group;
    {
        // The engine lives only in this block, so that its destructor has released its sounds
        // before the check after the block.
        krEngineSound engine(&audio);
        engine.Load(krString(u"Audio\\NewEngineSounds\\Fuzz.XML"), &group, 1.0f);
        FUZZ_CHECK(engine.layers.size() <= size_t(kMaxEngineSoundLayers));
        size_t sounds = 0;
        for (const krEngineSound::Layer& layer : engine.layers)
            sounds += layer.sounds.size();
        // Loading makes one sound beyond those the layers hold, so `made` must be exactly that
        // total plus one.
        FUZZ_CHECK(sounds <= size_t(kMaxEngineSoundSounds) && audio.made.size() == sounds + 1);
        engine.Start();
        fuzz::FuzzSteps steps(size);
        for (int i = 0; i < 16; ++i)
        {
            if (steps.Next(4) == 0) engine.QueueGearClick();
            const float inputs[3] = {kInputs[steps.Next(8)], kInputs[steps.Next(8)], kInputs[steps.Next(8)]};
            engine.Update(krVariables, 1.0f / 60.0f, krVertex::Zero, krVertex::Zero, inputs);
            // The small slack allows for float rounding at either end of [0, 1].
            for (float value : engine.values)
                FUZZ_CHECK(value >= -1e-6f && value <= 1.0f + 1e-6f);
            for (const KeptSound* sound : audio.made)
                FUZZ_CHECK(std::isfinite(sound->GetOwnVolume()) && std::isfinite(sound->pitch));
        }
    }
    // Every sound the engine made has been released through ReleaseSound.
    FUZZ_CHECK(audio.made.empty());
    return 0;
}
