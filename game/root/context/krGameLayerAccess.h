#pragma once
// What the engine and the lower rungs of the game reach of the running game:
// the game root's layer and context; answers of no game while there is no root
// or no layer.
#include "engine/runtime/krGameAccess.h"
#include "game/base/krRunningGame.h"

#include <memory>

class krGameContext;

krGameAccess& GameLayerAccess();
krRunningGame& RootRunningGame();
// The running game as that context answers it, for the mission nodes it reads.
std::unique_ptr<krRunningGame> MakeContextRunningGame(krGameContext& context);
