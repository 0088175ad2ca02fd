#pragma once
// The islands a step will solve, counted the way the library gathers them: each
// enabled body not yet reached starts one, and enabled joints pull in the bodies
// at their other ends, enabled or not.
//
// The library stops the program when it steps a universal joint whose two axes
// are parallel; the count leaves such joints out of the step (disabled, with a
// console line) and takes them in again once their axes part.
#include "engine/physics/world/krPhysicsWorld.h"

#include <cstdint>
#include <vector>

// stamp differs from every earlier call's; stack is working storage.
int32_t CountIslands(const std::vector<krBodyRecord>& bodies, uint32_t stamp, std::vector<dBodyID>& stack);
