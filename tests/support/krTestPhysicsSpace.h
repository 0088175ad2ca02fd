#pragma once
// The collision space tests give a physics world: one box around the origin,
// its collision pass on four workers when multicore.
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/physics/space/krQuadTreeSpace.h"
#include "engine/physics/world/krPhysicsWorld.h"

inline void CreateTestSpace(krPhysicsWorld& physics, bool multicore)
{
    MulticorePhysicsFlag = multicore ? 1 : 0;
    if (multicore) krQuadTreeSpace::SetProcessorCountForTests(4);
    const krVertex bounds[2] = {{0.0f, 0.0f, 0.0f, 0.0f}, {4096.0f, 4096.0f, 4096.0f, 0.0f}};
    physics.CreateSpace(bounds, 4);
    MulticorePhysicsFlag = 0;
    krQuadTreeSpace::SetProcessorCountForTests(0);
}
