#pragma once
// An audio device for the sound and music node tests: it records the sounds it
// hands out (with what they were told), the one-shots asked for by name and
// the sounds given back. Streamed sounds carry a stream the test can end.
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

class HeardSound : public krNullSound
{
public:
    HeardSound(std::u16string file, bool spatial, bool streamed) : file(std::move(file)), spatial(spatial)
    {
        if (streamed) stream = std::make_unique<EndingStream>();
    }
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

    std::u16string file;
    bool spatial;
    std::unique_ptr<EndingStream> stream;
    float volume = -1.0f;
    std::vector<int32_t> played;
    int stops = 0;
    std::vector<float> distances;
    std::vector<krVertex> positions;
    std::vector<krVertex> velocities;
};

class MissionTestAudio : public krRecordingAudio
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
        auto* sound = new HeardSound(std::u16string(source.file.View()), source.spatial, source.streamed);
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

// The device on the engine while the object lives, with the game's loaders.
class MissionAudioScope
{
public:
    MissionAudioScope()
    {
        if (SoundFactory.Loaders.empty()) AddDefaultSoundFolderAndLoaders();
        auto device = std::make_unique<MissionTestAudio>();
        audio = device.get();
        krEngine::Global().Init(nullptr, std::move(device), nullptr);
    }
    ~MissionAudioScope() { krEngine::Global().ReleaseDevices(); }
    MissionAudioScope(const MissionAudioScope&) = delete;
    MissionAudioScope& operator=(const MissionAudioScope&) = delete;

    MissionTestAudio* audio;
};
