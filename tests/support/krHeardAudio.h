#pragma once
// An audio device for tests of what plays sounds: it records the sounds it
// hands out (with what they were told, clones too), the one-shots asked for
// by name and the sounds given back. Streamed sounds carry a stream the test
// can end.
#include "engine/devices/audio/krSoundFactory.h"
#include "engine/runtime/krEngine.h"
#include "tests/support/krRecordingAudio.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A stream that ends when the test says so.
class EndingStream : public krDefaultDecoder
{
public:
    void End() { SetFinished(); }
    void SetLoopCount(int32_t loops) override { loopCount = loops; }
    int32_t loopCount = 0;
};

class HeardAudio;

class HeardSound : public krNullSound
{
public:
    HeardSound(HeardAudio& device, std::u16string file, bool spatial, bool streamed)
        : device(device), file(std::move(file)), spatial(spatial)
    {
        if (streamed) stream = std::make_unique<EndingStream>();
    }
    // A voice of the same file, handed out by the same device.
    krSound* Clone() override;
    void SetVolume(float value) override { volume = value; }
    krSoundDecoder* GetStream() const override { return stream.get(); }
    void Play(int32_t loops) override { played.push_back(loops); }
    void Stop() override { ++stops; }
    void SetMinMax(float min, float max) override { distances = {min, max}; }
    void SetPosition(const krVertex& p, const krVertex& velocity) override
    {
        positions.push_back(p);
        velocities.push_back(velocity);
    }
    const krVertex& GetPosition() const override
    {
        return positions.empty() ? krVertex::Zero : positions.back();
    }
    void SetPriority(float value) override { priority = value; }

    HeardAudio& device;
    // The sound this one is a clone of, else null.
    HeardSound* source = nullptr;
    std::u16string file;
    bool spatial;
    std::unique_ptr<EndingStream> stream;
    float volume = -1.0f;
    std::vector<int32_t> played;
    int stops = 0;
    std::vector<float> distances;
    std::vector<krVertex> positions;
    std::vector<krVertex> velocities;
    float priority = -1.0f;
};

class HeardAudio : public krRecordingAudio
{
public:
    struct OneShot
    {
        std::u16string file;
        bool spatial;
        krVertex position;
        float min, max, volume;
    };

    krSound* CreateSound(krSoundSource& source) override
    {
        return Keep(
            new HeardSound(*this, std::u16string(source.file.View()), source.spatial, source.streamed));
    }
    HeardSound* Keep(HeardSound* sound)
    {
        made.push_back(sound);
        live.push_back(sound);
        return sound;
    }
    void ReleaseSound(krSound* sound) override
    {
        released.push_back(static_cast<HeardSound*>(sound));
        std::erase(live, sound);
        delete sound;
    }
    using krRecordingAudio::PlayTempSound;
    void PlayTempSound(const krString& file, const krVertex& position, float min, float max, float volume,
                       krSoundEvent*) override
    {
        oneShots.push_back({std::u16string(file.View()), true, position, min, max, volume});
    }
    void PlayTempSound(const krString& file, float volume, krSoundEvent*) override
    {
        oneShots.push_back({std::u16string(file.View()), false, {}, 0.0f, 0.0f, volume});
    }

    // Given back are only compared by address; they are gone.
    std::vector<HeardSound*> made;
    std::vector<krSound*> live;
    std::vector<HeardSound*> released;
    std::vector<OneShot> oneShots;
};

inline krSound* HeardSound::Clone()
{
    auto* clone = new HeardSound(device, file, spatial, false);
    clone->source = this;
    return device.Keep(clone);
}

// The device on the engine while the object lives, with the game's loaders.
class HeardAudioScope
{
public:
    HeardAudioScope()
    {
        if (SoundFactory.Loaders.empty()) AddDefaultSoundFolderAndLoaders();
        auto device = std::make_unique<HeardAudio>();
        audio = device.get();
        krEngine::Global().Init(nullptr, std::move(device), nullptr);
    }
    ~HeardAudioScope() { krEngine::Global().ReleaseDevices(); }
    HeardAudioScope(const HeardAudioScope&) = delete;
    HeardAudioScope& operator=(const HeardAudioScope&) = delete;

    HeardAudio* audio;
};
