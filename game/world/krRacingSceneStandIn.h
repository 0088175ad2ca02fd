#pragma once
// Stand-in for the racing scene until the world is built: only the viewer node
// stack that visibility handlers read. Delete when krRacingScene lands.
#include "game/world/krVisNodeStandIn.h"

#include <vector>

class krRacingScene
{
public:
    // The last entry belongs to the pass in progress; entries may be null.
    std::vector<krVisNode*> viewerNodes;
};
