/*
 * Defines the physics globals, each starting at zero.
 */
#include "engine/physics/krPhysicsGlobals.h"

uint8_t MulticorePhysicsFlag = 0;
int32_t CollisionCallCount = 0;
int32_t IslandCount = 0;
