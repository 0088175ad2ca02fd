#pragma once
// The sound tests' rig: the sound rows filled, a recording audio device that
// outlives the scene, generated WAV files and the global effect's containers
// read from a file.
#include "game/base/krEffectsVolumeGroup.h"
#include "game/fx/sound/krEffectSound.h"
#include "game/fx/sound/krSoundContainer.h"
#include "game/fx/sound/krSoundEffectParts.h"
#include "tests/game/fx/core/krEffectTestRig.h"
#include "tests/support/krHeardAudio.h"
#include "tools/sound/SoundWriter.h"

#include <algorithm>
#include <string>
#include <vector>

inline std::string SoundTestWav()
{
    const sound::Bytes bytes = sound::WriteWav(sound::ToneWav({22050, 1, 0.01, 440.0, 0.5}, 8));
    return {bytes.begin(), bytes.end()};
}

// The device is the first base, so it goes after the scene and its containers.
struct SoundRig : HeardAudioScope, EffectRig
{
    SoundRig()
    {
        RegisterSoundEffectParts();
        for (const char16_t* name :
             {u"Audio\\FX\\Hit1.wav", u"Audio\\FX\\Hit2.wav", u"Audio\\FX\\Hit3.wav", u"Audio\\FX\\Boom.wav"})
            files.Put(name, SoundTestWav());
    }
    ~SoundRig() { EffectsVolumeGroup().SetVolume(1.0f); }

    // The containers of that element text, in the scene as a level's global effect.
    krEffectSystem* Global(const std::string& containers)
    {
        Put("Misc\\Global.xml", "<FX>" + containers + "</FX>");
        return Spawn("Misc\\Global.xml", {}, false);
    }
    template <class Container = krSoundContainer> Container* ContainerOf(krEffectSystem& global, size_t i = 0)
    {
        return static_cast<Container*>(global.PermanentPartOf(i));
    }
    // An effect of that Sound element (and children), placed at `at`.
    krEffectSystem* Play(const std::string& sound, const krVertex& at = {})
    {
        Put("FX\\Sound.xml", "<FX>" + sound + "</FX>");
        return Spawn("FX\\Sound.xml", at);
    }
    // The voices started from container sounds that are not given back, oldest first.
    std::vector<HeardSound*> Voices() const
    {
        std::vector<HeardSound*> voices;
        for (krSound* sound : audio->live)
            if (static_cast<HeardSound*>(sound)->source) voices.push_back(static_cast<HeardSound*>(sound));
        return voices;
    }
    bool Released(const HeardSound* sound) const
    {
        return std::find(audio->released.begin(), audio->released.end(), sound) != audio->released.end();
    }
};
