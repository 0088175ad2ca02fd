#pragma once
// Program-wide values of the physics.
#include <cstdint>

// Set by the load screen from "MulticorePhysics"; a collision space made while
// it is set runs its passes on worker threads (and its handlers in threaded
// mode, see krPhysicsWorld).
extern uint8_t MulticorePhysicsFlag;
// Jobs of the last collision pass of any space.
extern int32_t CollisionCallCount;
// Islands of the last step of any world that had bodies.
extern int32_t IslandCount;
