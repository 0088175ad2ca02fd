#pragma once
// What the engine reaches of the running game: the current game layer's world
// parameters, scheduler and physics world; null while no layer exists.
#include "engine/runtime/krGameAccess.h"

krGameAccess& GameLayerAccess();
