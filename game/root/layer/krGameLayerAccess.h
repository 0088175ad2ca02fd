#pragma once
// What the engine reaches of the running game: the game root's layer's world
// parameters, scheduler and physics world; null while there is no root or no
// layer.
#include "engine/runtime/krGameAccess.h"

krGameAccess& GameLayerAccess();
