#pragma once
// Stand-in for the game root's way to its game layer until the game root is
// built: no game runs, so all answer null. Delete with
// krGameLayerAccessStandIn.cpp when the game root lands.
#include "engine/runtime/krGameAccess.h"

// The access the game gives the engine.
krGameAccess& GameLayerAccessStandIn();
