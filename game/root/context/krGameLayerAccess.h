#pragma once
// The running game as one game context answers it, for the mission nodes it
// reads and for tests and tools that run a context of their own.
#include "game/base/krRunningGame.h"

#include <memory>

class krGameContext;

std::unique_ptr<krRunningGame> MakeContextRunningGame(krGameContext& context);
