/*
 * Passes each engine-sound call, with its file and number, to one watcher held in a function-local
 * static; until one is set, or after an empty one replaces it, the calls do nothing.
 */
#include "game/car/krEngineSoundStandIn.h"

namespace
{
krEngineSoundWatcher& Watcher()
{
    static krEngineSoundWatcher watcher;
    return watcher;
}

void Tell(std::string_view call, const krString& file, float value)
{
    if (Watcher()) Watcher()(call, file, value);
}
} // namespace

void SetEngineSoundWatcher(krEngineSoundWatcher watcher)
{
    Watcher() = std::move(watcher);
}

void krEngineSound::Load(const krString& fileName, krVolumeGroup*, float volume)
{
    Tell("Load", fileName, volume);
}

void krEngineSound::Start()
{
    Tell("Start", krString(), 0.0f);
}

void krEngineSound::Update(float dt, const krVertex&, const krVertex&, const float[3])
{
    Tell("Update", krString(), dt);
}
