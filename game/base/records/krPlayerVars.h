#pragma once
// The player variables of the game settings: values a car driven by a player
// sets on its model as effect variables at every step.
#include "engine/core/base/krString.h"

#include <cstdint>

struct krPlayerVar
{
    int32_t nameHash = 0;
    krString value;
};
