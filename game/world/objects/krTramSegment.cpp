#include "game/world/objects/krTramSegment.h"

#include "engine/core/console/krConsoleHub.h"

#include <cmath>

namespace
{
// The squared gap below which one segment leads on to another.
constexpr float kTramJoinSquared = 10.0f;
} // namespace

std::vector<krTramSegment> krBuildTramSegments(const std::vector<std::pair<krVertex, krVertex>>& points)
{
    std::vector<krTramSegment> segments;
    int32_t leftOut = 0;
    for (const auto& [start, end] : points)
    {
        const krVertex along = end - start;
        const float length = along.Length();
        // A bogie on a segment without length would never leave it.
        if (!(length > 0.0f) || !std::isfinite(length))
        {
            ++leftOut;
            continue;
        }
        krTramSegment& segment = segments.emplace_back();
        segment.startPoint = start;
        segment.endPoint = end;
        segment.direction = along.Normalized();
        segment.direction.w = 0.0f;
    }
    if (leftOut > 0) krConsoleHub::Printf("%d tram track segments without a length left out", leftOut);
    // The table has its final size: the pointers stay.
    for (krTramSegment& from : segments)
        for (krTramSegment& to : segments)
        {
            if (&from == &to || !(DistanceSquared(to.startPoint, from.endPoint) < kTramJoinSquared)) continue;
            from.successors.push_back(&to);
            to.hasPredecessor = true;
        }
    return segments;
}
