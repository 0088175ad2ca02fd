#pragma once
// What the engine and the lower rungs of the game reach of the running game:
// the game root's layer and context; answers of no game while there is no root
// or no layer.
#include "engine/runtime/krGameAccess.h"
#include "game/base/krRunningGame.h"

krGameAccess& GameLayerAccess();
krRunningGame& RootRunningGame();
