#pragma once
// The defaults that the game settings files set for the level that a new game
// layer runs: cars, world objects and AI drivers read them later through the
// running game. The game context holds them.
#include "engine/core/base/krString.h"
#include "game/base/records/krPlayerVars.h"

#include <cstdint>
#include <vector>

struct krGameSettings
{
    // What each settings read starts from.
    void Reset();

    std::vector<krPlayerVar> playerVars;
    // Cars made by missions take it as their light flag.
    bool defaultCarLights = false;
    // For AI race drivers.
    int32_t pathRandomizer = 20;
};

// "Race" for 1 up to "Offroad" for 8; "None" for any other value.
const char16_t* GameTypeName(int32_t gameType);
