#pragma once
// Stand-in for the game root's way to its game layer until the game root is
// built: tests say which parameters and scheduler the "running game" has.
// Delete with krGameLayerAccessStandIn.cpp when the game root lands.
#include "game/root/krGameLayerAccess.h"

// Null for both: no game runs.
void SetGameLayerAccessStandIn(krShaderParams* shaderParams, krScheduler* scheduler);
