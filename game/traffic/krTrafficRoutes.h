#pragma once
// The traffic's road network: one-way chains of points made from a car net,
// broken before every junction (a node with several links) and every merge (a
// node several nodes lead to), each chain a route joined at its end to the
// routes its last node links to. Routes with a segment within about 18 degrees
// of vertical are cut off from the others but keep their length.
// The points are sized once per build and routes point into them; neither
// moves until the network is built again.
#include "game/traffic/krTrafficRecords.h"

#include <cstdint>
#include <deque>
#include <vector>

class krCarNet;

struct krTrafficNetwork
{
    // Replaces whatever was built before. Links to nodes that are not the
    // net's own are passed over, with one console line for the net.
    void Build(const krCarNet& net);
    bool IsBuilt() const { return built; }

    std::vector<krTrafficRoutePoint> points;
    std::deque<krTrafficRoute> routes;
    float totalLength = 0.0f;
    bool built = false;

private:
    void MakeRoutes();
    void CutSteepRoutes();
    void MeasureRoutes();
};
