/*
 * Writes no file. WriteDump and a camera's key-frame build only send a text line to a shared
 * watcher, which SetMissionSaveWatcher replaces.
 */
#include "game/missions/krMissionSaveStandIn.h"

#include <utility>

namespace
{
krMissionSaveWatcher& SaveWatcher()
{
    static krMissionSaveWatcher watcher;
    return watcher;
}

void Tell(const std::string& call)
{
    if (SaveWatcher()) SaveWatcher()(call);
}
} // namespace

void krSerializeSave::WriteDump(int32_t rootId, const krString& path)
{
    (void)scene_;
    // For example, root 7, version 50, swapping, path "a.krm" gives "WriteDump 7 50 1 a.krm".
    Tell("WriteDump " + std::to_string(rootId) + " " + std::to_string(dataVersion_) + " " +
         (byteSwap_ ? "1 " : "0 ") + path.ToUtf8());
}

void krCreateCamera::BuildKeyFrames()
{
    Tell("BuildKeyFrames " + std::to_string(GetEntityId()));
}

void SetMissionSaveWatcher(krMissionSaveWatcher watcher)
{
    SaveWatcher() = std::move(watcher);
}
