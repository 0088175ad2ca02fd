#pragma once
// Stand-in for the helicopter until it is built: Load makes an entity that
// keeps a copy of its spawn block (so it never refers to the block of the node
// that made it) and does nothing else. Delete when the helicopter lands.
#include "engine/core/base/krClass.h"
#include "game/helicopter/krChopperSpawn.h"

#include <functional>

class krRunningGame;

class krChopper : public krMessageReceiver
{
    KR_CLASS(krChopper, krMessageReceiver)
public:
    // A helicopter of the spawn block's definition, not yet in a scene.
    static krChopper* Load(krRunningGame* session, const krChopperSpawn& spawn);

    const krChopperSpawn spawn;
    krRunningGame* const session;

private:
    krChopper(krRunningGame* session, const krChopperSpawn& spawn) : spawn(spawn), session(session) {}
};

// Hears the definition name of each helicopter loaded. An empty watcher (the
// default) hears nothing.
using krChopperLoadWatcher = std::function<void(const krString& name)>;
void SetChopperLoadWatcher(krChopperLoadWatcher watcher);
