#pragma once
// The output device on a recording sink that the test pumps, with sounds made
// from PCM the test writes, and the listeners and events the tests watch.
#include "engine/devices/audio/XA2Audio.h"
#include "engine/devices/audio/XA2Sound.h"
#include "engine/devices/audio/krWavDecoder.h"
#include "tests/engine/devices/audio/SoundTestSupport.h"
#include "tests/support/doubles/RecordingSink.h"
#include "tests/support/krWaitUntil.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <span>
#include <thread>
#include <vector>

// Frame i of channel c holds first + i (mono: c = 0), so that any output frame
// tells which input frame it came from.
inline sound::Bytes Ramp(uint32_t frames, uint16_t channels = 1, int first = 1)
{
    std::vector<int16_t> samples;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            samples.push_back(int16_t(c == 0 ? first + int(i) : 0));
    return sound::ToBytes(samples);
}

// One constant value in every sample of the first channel, the others silent.
inline sound::Bytes Level(uint32_t frames, int16_t value, uint16_t channels = 1)
{
    std::vector<int16_t> samples;
    for (uint32_t i = 0; i < frames; ++i)
        for (uint16_t c = 0; c < channels; ++c)
            samples.push_back(c == 0 ? value : 0);
    return sound::ToBytes(samples);
}

inline std::unique_ptr<krSoundDecoder> WavDecoder(const sound::Bytes& pcm, uint32_t rate, uint16_t channels,
                                                  const char16_t* file = u"Audio\\Test.wav")
{
    sound::WavLayout layout = sound::ToneWav({rate, channels, 0.0, 440.0, 0.5});
    layout.data = pcm;
    return std::make_unique<krWavDecoder>(krString(file), StreamOf(sound::WriteWav(layout)));
}

class OutputRig
{
public:
    explicit OutputRig(const audio::OutputFormat& format = {})
        : device(
              [this, format]
              {
                  auto made = std::make_unique<audio::RecordingSink>(format);
                  sink = made.get();
                  return made;
              },
              0.005)
    {
        device.Init();
    }
    ~OutputRig()
    {
        for (krSound* sound : sounds)
            device.ReleaseSound(sound);
    }

    XA2Sound* Load(std::unique_ptr<krSoundDecoder> decoder, bool streamed = false)
    {
        krSoundSource source;
        source.file = decoder->GetFile();
        source.streamed = streamed;
        source.decoder = std::move(decoder);
        auto* sound = static_cast<XA2Sound*>(device.CreateSound(source));
        sounds.push_back(sound);
        return sound;
    }

    void Release(krSound* sound)
    {
        std::erase(sounds, sound);
        device.ReleaseSound(sound);
    }

    // The first channel of the last frame of a pump, after any glide.
    float PumpLast(uint32_t frames)
    {
        const std::span<const float> out = sink->Pump(frames);
        return out[out.size() - sink->Format().channels];
    }

    audio::RecordingSink* sink = nullptr;
    XA2Audio device;
    std::vector<krSound*> sounds;
};

class TestListener : public krAudioListener
{
public:
    const krVertex& GetPosition() const override { return position; }
    const krVertex& GetVelocity() const override { return velocity; }
    const krQuaternion& GetOrientation() const override { return orientation; }

    krVertex position;
    krVertex velocity;
    krQuaternion orientation;
};

class CountingEvent : public krSoundEvent
{
public:
    void OnFinished() override
    {
        soundWhenFinished = sound;
        ++finished;
    }
    krSound* soundWhenFinished = nullptr;
    int finished = 0;
};
