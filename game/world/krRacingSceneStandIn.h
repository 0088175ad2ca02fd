#pragma once
// Stand-in for the racing scene until the world is built: the viewer node
// stack that visibility handlers read, the node list that node reads resolve
// indices in, and the traffic net's node positions until the car nets land.
// Delete when krRacingScene lands.
#include "engine/core/math/krVertex.h"
#include "game/world/krVisNodeStandIn.h"

#include <cstdint>
#include <vector>

class krRacingScene
{
public:
    // The last entry belongs to the pass in progress; entries may be null.
    std::vector<krVisNode*> viewerNodes;
    // Every sample node of the level, by node index; not owned here.
    std::vector<krVisNode*> nodes;
    std::vector<krVertex> trafficNodes;
};

// The visibility compile's count of the traffic nodes reachable from a
// position; none here.
inline int32_t CountTrafficNodes(uint8_t, const krVertex&, int32_t)
{
    return 0;
}
