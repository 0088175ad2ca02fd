// Where the authority puts a car back: on the road ahead of it, facing along
// the road towards the nodes ahead. A race car goes to its route, or without
// one to the nearest enabled node of the level's car net; a car of the
// racing-line games to its racing path. None when the net has no node.
#include "engine/core/math/krMathOrientation.h"
#include "game/base/krGameWorldAccess.h"
#include "game/car/krNewCar.h"
#include "game/car/math/krCarMath.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// How many nodes of the route ahead give the road's direction.
constexpr size_t kRouteLookAhead = 5;

// The direction flattened and made unit; the fallback when it has no length
// across the ground.
krVertex FlatDirectionOr(const krVertex& direction, const krVertex& fallback)
{
    const float length = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (!(length > 0.0f)) return fallback;
    return {direction.x / length, 0.0f, direction.z / length, 0.0f};
}

// Standing at the point with its back along the direction, so that the car
// (which drives along its -Z) faces the road ahead.
krRespawnMessageData PlacedFacing(const krVertex& at, const krVertex& direction)
{
    krRespawnMessageData record;
    record.position = at;
    record.orientation.FromMatrix(OrientationFromDirection(direction));
    return record;
}
} // namespace

std::optional<krRespawnMessageData> krNewCar::PlaceOnRoute()
{
    // A disabled node is no place to stand; the last two are kept.
    while (race.route.size() > 2 && !race.route.front()->Enabled)
        race.route.erase(race.route.begin());
    const krVertex& a = race.route.front()->Position;
    const krVertex& b = race.route[std::min(kRouteLookAhead, race.route.size() - 1)]->Position;
    return PlacedFacing(a, FlatDirectionOr(a - b, {0.0f, 0.0f, -1.0f, 0.0f}));
}

std::optional<krRespawnMessageData> krNewCar::PlaceOnCarNet()
{
    const krLevelNets* nets = Game().GetLevelNets();
    const krCarNet* net = nets ? nets->CarNet : nullptr;
    if (!net || net->Nodes.GetCount() == 0) return std::nullopt;
    const krNetNode& node = net->Nodes[uint32_t(net->FindNearestEnabledNode(takeoffPosition))];
    const krVertex back = takeoffOrientation.ToMatrix().GetColumn(2);
    krVertex direction = back;
    if (!node.Links.empty())
    {
        direction = node.Position - node.Links.front()->Position;
        if (Dot(direction, back) < 0.0f) direction = Scaled(direction, -1.0f);
    }
    return PlacedFacing(node.Position,
                        FlatDirectionOr(direction, FlatDirectionOr(back, {0.0f, 0.0f, -1.0f, 0.0f})));
}

std::optional<krRespawnMessageData> krNewCar::PlaceOnRacingPath()
{
    const krCarPath* path = race.lastCheckpoint.nodes.get();
    if (!path || path->empty()) return std::nullopt;
    // The nearest record across the ground that leads on and stands for a
    // flagged net node; the first on a tie, the path's first without any.
    const krCarPathNode* start = &path->front();
    float nearest = std::numeric_limits<float>::infinity();
    for (const krCarPathNode& node : *path)
    {
        if (node.successors.empty() || !(node.flags & krCarPathNode::kNetFlag)) continue;
        const float dx = node.position.x - takeoffPosition.x;
        const float dz = node.position.z - takeoffPosition.z;
        const float squared = dx * dx + dz * dz;
        if (squared < nearest)
        {
            nearest = squared;
            start = &node;
        }
    }
    const krCarPathNode* end = start;
    for (size_t step = 0; step < kRouteLookAhead; ++step)
    {
        const krCarPathNode* next = krCarPath::GetNextNode(*end, *path, 0);
        if (!next) break;
        end = next;
    }
    const krVertex d = start->position - end->position;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const krVertex direction = length > 0.0f ? krVertex{d.x / length, d.y / length, d.z / length, 0.0f}
                                             : krVertex{0.0f, 0.0f, -1.0f, 0.0f};
    return PlacedFacing(start->position, direction);
}
