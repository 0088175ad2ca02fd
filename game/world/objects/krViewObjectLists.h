#pragma once
// The lists of objects a view draws, with the batch set they fill: the
// reflection pass, the cars' decal shadows and the shadow-casting lights each
// embed one and fill and use it themselves.
#include "game/world/vis/krVisGrid.h"

#include <cstdint>
#include <vector>

class krMessageReceiver;

struct krViewObjectLists
{
    // Empty lists, an empty batch set, both words 0.
    krViewObjectLists() = default;

    std::vector<krMessageReceiver*> lists[3];
    krVisGrid batches;
    int32_t words[2] = {};
};
