#pragma once
// The music that the music nodes of one game share: one playlist, one track
// index, the nodes that fired and were not reset since, and whether a replay
// is reloading the level. The game keeps it and hands it to its nodes, so
// that no playlist or track outlives its game.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <vector>

class krPlayMusic;

struct krMissionMusic
{
    std::vector<krString> playlist;
    int32_t currentTrack = 0;
    // Each once, in firing order.
    std::vector<krPlayMusic*> activeNodes;
    // Raised while a replay reloads its level: the music plays on.
    uint8_t keepMusic = 0;
};
