#include "game/helicopter/krChopperStandIn.h"

namespace
{
krChopperLoadWatcher& LoadWatcher()
{
    static krChopperLoadWatcher watcher;
    return watcher;
}
} // namespace

krChopper* krChopper::Load(krRunningGame* session, const krChopperSpawn& spawn)
{
    if (LoadWatcher()) LoadWatcher()(spawn.name);
    return new krChopper(session, spawn);
}

void SetChopperLoadWatcher(krChopperLoadWatcher watcher)
{
    LoadWatcher() = std::move(watcher);
}
