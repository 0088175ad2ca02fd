/*
 * Forwards each music node's update to one process-wide watcher, kept in a function-local static,
 * that SetPlayMusicWatcher replaces.
 */
#include "game/missions/krPlayMusicStandIn.h"

#include <utility>

namespace
{
krPlayMusicWatcher& PlayMusicWatcher()
{
    static krPlayMusicWatcher watcher;
    return watcher;
}
} // namespace

void krPlayMusic::Update(const krUpdateData& update)
{
    if (PlayMusicWatcher()) PlayMusicWatcher()(*this, update);
}

void SetPlayMusicWatcher(krPlayMusicWatcher watcher)
{
    PlayMusicWatcher() = std::move(watcher);
}
