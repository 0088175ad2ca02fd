#include "game/characters/krAnimatedDriverStandIn.h"

#include "game/camera/krCameraSettingsFile.h"

#include <utility>

namespace
{
krDriverPostUpdateWatcher& PostUpdateWatcher()
{
    static krDriverPostUpdateWatcher watcher;
    return watcher;
}

krDriverLaunchWatcher& LaunchWatcher()
{
    static krDriverLaunchWatcher watcher;
    return watcher;
}
} // namespace

void krAnimatedDriver::PostUpdate(const krStepData& step)
{
    if (PostUpdateWatcher()) PostUpdateWatcher()(*this, step);
}

void krAnimatedDriver::Launch(const krMatrix34& transform)
{
    launched = true;
    if (LaunchWatcher()) LaunchWatcher()(*this, transform);
}

void krAnimatedDriver::SaveCamera()
{
    if (!cameraFileName.IsEmpty()) WriteCameraSettingsFile(cameraFileName, cameraSettings);
}

void SetDriverPostUpdateWatcher(krDriverPostUpdateWatcher watcher)
{
    PostUpdateWatcher() = std::move(watcher);
}

void SetDriverLaunchWatcher(krDriverLaunchWatcher watcher)
{
    LaunchWatcher() = std::move(watcher);
}
