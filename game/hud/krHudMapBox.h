#pragma once
// The box of the world a level map covers: the level's car net's box, or the
// level's bounds (which the net keeps) when levelBounds.
#include "game/hud/krHudMapMath.h"

class krRunningGame;

// False without a car net.
bool LevelMapBox(const krRunningGame& game, bool levelBounds, krHudMapBox& box);
