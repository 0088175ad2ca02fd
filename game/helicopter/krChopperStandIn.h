#pragma once
// Stand-in for the helicopter until it is built: Load makes an entity that
// keeps a copy of its spawn block (so it never refers to the block of the node
// that made it), keeps the entities that listen for its death and tells them
// when something kills it. Delete when the helicopter lands.
#include "engine/core/base/krClass.h"
#include "game/base/krEntityMessages.h"
#include "game/helicopter/krChopperSpawn.h"

#include <cstdint>
#include <functional>
#include <vector>

class krRunningGame;

class krChopper : public krMessageReceiver
{
    KR_CLASS(krChopper, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krChopper>& messages);

    // A helicopter of the spawn block's definition, not yet in a scene.
    static krChopper* Load(krRunningGame* session, const krChopperSpawn& spawn);

    // Sends krEntityKilled {killer, own id} to each listener still in the
    // scene, in the order they asked.
    void Kill(int32_t killer);

    const krChopperSpawn spawn;
    krRunningGame* const session;
    // Each id once.
    std::vector<int32_t> listeners;

private:
    krChopper(krRunningGame* session, const krChopperSpawn& spawn) : spawn(spawn), session(session) {}
    void OnAddEntityListener(krEntityIdData* listener);
    void OnDelEntityListener(krEntityIdData* listener);
};

// Hears the definition name of each helicopter loaded. An empty watcher (the
// default) hears nothing.
using krChopperLoadWatcher = std::function<void(const krString& name)>;
void SetChopperLoadWatcher(krChopperLoadWatcher watcher);
