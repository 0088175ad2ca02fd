#pragma once
// The straight pieces of a level's tram routes. A segment that ends near the
// start of others leads on to them; one that leads nowhere sends a tram back
// to the first segment of its route. Built once with the level and kept, so
// that trams may point at them.
#include "engine/core/math/krVertex.h"

#include <utility>
#include <vector>

struct krTramSegment
{
    krVertex startPoint;
    krVertex endPoint;
    // Unit length from start to end, w 0.
    krVertex direction;
    // The segments that start near this one's end, in the level's order.
    std::vector<krTramSegment*> successors;
    bool hasPredecessor = false;
};

// The segments of the point pairs in their order, joined: B follows A when
// B's start lies less than the square root of 10 from A's end. A pair whose
// points coincide (or are not numbers) makes no segment: the count of those
// left out, if any, goes to the console in one line.
std::vector<krTramSegment> krBuildTramSegments(const std::vector<std::pair<krVertex, krVertex>>& points);
