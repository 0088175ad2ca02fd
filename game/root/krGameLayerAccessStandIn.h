#pragma once
// Stand-in for the game root's way to its game layer until the game root is
// built: tests say which parameters, scheduler and physics world the "running
// game" has.
// Delete with krGameLayerAccessStandIn.cpp when the game root lands.
#include "engine/runtime/krGameAccess.h"

// The access the game gives the engine.
krGameAccess& GameLayerAccessStandIn();
// Null for both: no game runs.
void SetGameLayerAccessStandIn(krShaderParams* shaderParams, krScheduler* scheduler);
// The running game's physics world; null: no level is loaded.
void SetGamePhysicsWorldStandIn(krPhysicsWorld* world);
