#pragma once
// The audio device: every part of the game plays sound through it and through
// the sounds it hands out. Everything here is called on the main thread.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "engine/devices/audio/krAudioListener.h"
#include "engine/devices/audio/krSound.h"
#include "engine/devices/audio/krSoundSource.h"

#include <cstdint>
#include <memory>

class krAudio
{
public:
    krAudio() = default;
    krAudio(const krAudio&) = delete;
    krAudio& operator=(const krAudio&) = delete;
    virtual ~krAudio() = default;

    // Once at start-up, after the engine has its devices.
    virtual void Init() = 0;
    virtual void AddListener(krAudioListener* listener) = 0;
    virtual void RemoveListener(krAudioListener* listener) = 0;
    virtual void BeginFrame() {}
    // The device's per-frame work, at the end of every engine input pass.
    virtual void Update(float dt) = 0;
    virtual void EndFrame() {}

    // A new sound over the source. A streamed source's decoder is the sound's
    // when the device takes it (moves it out of the source).
    virtual krSound* CreateSound(krSoundSource& source) = 0;
    // The owner lets the sound go; the device destroys it.
    virtual void ReleaseSound(krSound* sound) = 0;

    // Fire-and-forget sounds. The source-taking forms take the source's decoder;
    // devices that override them bring the by-name forms back into scope with
    // "using krAudio::PlayTempSound".
    virtual void PlayTempSound(krSoundSource& source, const krVertex& position, float min, float max,
                               float volume, krSoundEvent* event) = 0;
    // Resolves and decodes the file, then plays it through the form above. A
    // volume of 0 or less, a missing file or one no loader serves plays nothing.
    virtual void PlayTempSound(const krString& file, const krVertex& position, float min, float max,
                               float volume, krSoundEvent* event);
    virtual void PlayTempSound(krSoundSource& source, float volume, krSoundEvent* event) = 0;
    virtual void PlayTempSound(const krString& file, float volume, krSoundEvent* event);
    // The event's owner is going: the device forgets the event wherever it keeps
    // it, so that it is never called afterwards; its temp sound plays on.
    virtual void ForgetEvent(krSoundEvent* /*event*/) {}

    // 1.0 while the engine window is in front, 0.0 otherwise.
    virtual void SetMasterVolume(float volume) = 0;
    virtual void OnGameReset() {}
    virtual void PrintStats() = 0;

    // The sound of a file the caller keeps. Never null: a file that cannot be
    // found or decoded gives a silent sound over the default decoder.
    krSound* LoadSound(const krString& file, bool spatial, bool streamed);

private:
    // Steps shared by the by-name temp sounds: false when nothing is to play.
    static bool PrepareTempSource(krSoundSource& source, const krString& file, float volume);
};

// driver 0: the output device; any other value: the silent device.
std::unique_ptr<krAudio> CreateAudioDevice(int32_t driver);
