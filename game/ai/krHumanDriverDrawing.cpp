// The human driver's debug drawings: the trail its car leaves ("CarPath") and
// the racing path the car follows ("ShowNewPath").
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krColor.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"
#include "game/ai/krHumanDriver.h"
#include "game/car/krNewCar.h"

#include <algorithm>

namespace
{
// A new trail point once the car is more than 10 units from the last.
constexpr float kTrailSpacingSquared = 100.0f;
constexpr int32_t kLineStrip = 3;
// How far above a gate or end node its vertical marker reaches.
constexpr float kMarkerHeight = 100.0f;

// A setting that is missing reads 0, which is off.
bool Switched(const krGameServices& game, const char16_t* variable)
{
    return game.GetSettings().Get(variable).GetInt(0) != 0;
}
} // namespace

// The trail gains points only while "CarPath" is on during the trail pass, so gaps appear while it
// is off.
void krHumanDriver::OnRender(const krRenderContext& render)
{
    if (render.pass == kTrailPass && Switched(game_, u"CarPath"))
        if (const krNewCar* car = GetNewCar()) DrawTrail(car->Body().GetPosition());
    if (render.pass == kRacePathPass && Switched(game_, u"ShowNewPath"))
        if (const krNewCar* car = GetNewCar(); car && car->Race().LastCheckpoint().nodes)
            DrawRacingPath(*car->Race().LastCheckpoint().nodes);
}

void krHumanDriver::DrawTrail(const krVertex& position)
{
    // The first point is always kept. Example: a car 8 units from the last point (64 ≤ 100) adds
    // nothing; at 12 units (144) it adds one.
    if (carPathTrail.empty() || DistanceSquared(carPathTrail.back(), position) > kTrailSpacingSquared)
        carPathTrail.push_back(position);
    if (krVideo* video = game_.GetVideo())
        video->DrawUser(carPathTrail.data(), {0, int32_t(carPathTrail.size())}, krColor::White, kLineStrip);
}

void krHumanDriver::DrawRacingPath(const krCarPath& path)
{
    krVideo* video = game_.GetVideo();
    if (!video || path.empty()) return;
    // A start distance of 0 or less would colour every link NaN.
    const float first = path.front().cost > 0.0f ? path.front().cost : 1.0f;
    for (const krCarPathNode& node : path)
    {
        // Example: a first cost of 200 and a node cost of 50 give t 0.25, colour (0.25, 0.75, 0).
        // Costs at or above the first clamp to full red.
        const float t = std::clamp(node.cost / first, 0.0f, 1.0f);
        const krColor fade{t, 1.0f - t, 0.0f, 1.0f};
        for (const int32_t next : node.successors)
        {
            // Successor indices outside the path are skipped, not drawn.
            if (next < 0 || size_t(next) >= path.size()) continue;
            const uint8_t flags = path[size_t(next)].flags;
            // The link's colour follows the flags of its successor: blue off the net, orange when
            // not choosable, otherwise this node's fade.
            const krColor& colour = !(flags & krCarPathNode::kNetFlag)     ? krColor::Blue
                                    : !(flags & krCarPathNode::kChoosable) ? krColor::Orange
                                                                           : fade;
            video->DrawLine(node.position, path[size_t(next)].position, colour);
        }
        const krVertex above{node.position.x, node.position.y + kMarkerHeight, node.position.z, 0.0f};
        if (node.flags & krCarPathNode::kGateNode) video->DrawLine(node.position, above, krColor::Yellow);
        // A node with both flags gets both markers on the same line, with magenta drawn last.
        if (node.flags & krCarPathNode::kEndNode) video->DrawLine(node.position, above, krColor::Magenta);
    }
}
