#pragma once
// Stand-in for the car's layered engine sound until it is built: the car makes
// it, loads it from the engine-sound description its settings name, starts it
// and updates it every step; the stand-in plays nothing and tells its watcher.
// Delete when the engine sound lands.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"

#include <functional>
#include <string_view>

class krAudio;
class krVolumeGroup;

class krEngineSound
{
public:
    explicit krEngineSound(krAudio* audio) : audio_(audio) {}
    krEngineSound(const krEngineSound&) = delete;
    krEngineSound& operator=(const krEngineSound&) = delete;

    void Load(const krString& fileName, krVolumeGroup* group, float volume);
    void Start();
    // inputs: rpm, speed and load, in this order.
    void Update(float dt, const krVertex& position, const krVertex& velocity, const float inputs[3]);

    krAudio* GetAudio() const { return audio_; }

private:
    krAudio* audio_;
};

// Hears each call: "Load", "Start" or "Update", with the description file of
// Load (empty for the others) and the volume of Load or the step of Update.
using krEngineSoundWatcher = std::function<void(std::string_view call, const krString& file, float value)>;
void SetEngineSoundWatcher(krEngineSoundWatcher watcher);
