#pragma once
// How the wrappers change state the collision pass reads.
#include "engine/physics/world/krPhysicsWorld.h"

#include <utility>

// Runs change(world) now, or at the end of the world's running threaded pass.
// change must hold library handles only, never the wrapper: the wrapper may be
// gone by then. world may be null.
template <class Change> void ChangeState(krPhysicsWorld* world, Change change)
{
    if (world && world->DefersStateChanges())
        world->DeferStateChange([world, change = std::move(change)] { change(world); });
    else
        change(world);
}
