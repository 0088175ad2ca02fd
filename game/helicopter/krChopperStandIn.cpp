/*
 * Keeps the process-wide load watcher that Load calls, and the listener list that Kill walks.
 * Listeners are added and removed through the krAddEntityListener and krDelEntityListener
 * messages, which keep each id at most once.
 */
#include "game/helicopter/krChopperStandIn.h"

#include "engine/core/scene/krScene.h"

#include <algorithm>

namespace
{
krChopperLoadWatcher& LoadWatcher()
{
    static krChopperLoadWatcher watcher;
    return watcher;
}
} // namespace

void krChopper::DeclareMessages(krMessageDeclarer<krChopper>& messages)
{
    messages.Handle<krAddEntityListener, &krChopper::OnAddEntityListener>();
    messages.Handle<krDelEntityListener, &krChopper::OnDelEntityListener>();
}

krChopper* krChopper::Load(krRunningGame* session, const krChopperSpawn& spawn)
{
    // The watcher hears the name before the helicopter is constructed, and only when one is set.
    if (LoadWatcher()) LoadWatcher()(spawn.name);
    return new krChopper(session, spawn);
}

void krChopper::Kill(int32_t killer)
{
    // A listener may leave or add listeners while it hears.
    const std::vector<int32_t> told = listeners;
    // Ids whose entity has left the scene are skipped but stay in the list.
    for (const int32_t id : told)
        if (krMessageReceiver* listener = krScene::GetEntity(GetOwnerScene(), id))
        {
            krEntityKilledData kill{killer, GetEntityId()};
            krSendMessage<krEntityKilled>(*listener, kill);
        }
}

void krChopper::OnAddEntityListener(krEntityIdData* listener)
{
    // A second request from the same id is ignored, so it is told only once.
    if (std::find(listeners.begin(), listeners.end(), listener->entity) == listeners.end())
        listeners.push_back(listener->entity);
}

void krChopper::OnDelEntityListener(krEntityIdData* listener)
{
    const auto it = std::find(listeners.begin(), listeners.end(), listener->entity);
    // Removing an id that never asked is a no-op.
    if (it != listeners.end()) listeners.erase(it);
}

void SetChopperLoadWatcher(krChopperLoadWatcher watcher)
{
    LoadWatcher() = std::move(watcher);
}
