/*
 * Reports a scripted camera's key-frame build as "BuildKeyFrames <entity id>" to a process-wide
 * watcher, which SetCreateCameraWatcher replaces.
 */
#include "game/missions/krCreateCameraStandIn.h"

#include <utility>

namespace
{
krCreateCameraWatcher& CreateCameraWatcher()
{
    // Built on first use, so setting a watcher never depends on static initialization order.
    static krCreateCameraWatcher watcher;
    return watcher;
}
} // namespace

void krCreateCamera::BuildKeyFrames()
{
    if (CreateCameraWatcher()) CreateCameraWatcher()("BuildKeyFrames " + std::to_string(GetEntityId()));
}

void SetCreateCameraWatcher(krCreateCameraWatcher watcher)
{
    CreateCameraWatcher() = std::move(watcher);
}
