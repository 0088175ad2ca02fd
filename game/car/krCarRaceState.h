#pragma once
// What a race keeps in each car beyond its checkpoint list: the checkpoint it
// passed last with the racing path it follows from there, and whether its race
// is over. The race nodes write it; the car and the drivers read it.
#include "game/base/krCarPath.h"

#include <cstdint>

struct krCarRaceState
{
    krCheckpointPath lastCheckpoint;
    // Set by the finish line once the car's race is over.
    uint8_t finished = 0;
    // Seconds behind the race's leader, from the finish line's standings.
    float gap = 0.0f;
};
