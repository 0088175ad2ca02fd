/*
 * Loads the road graph's cross-sections and draws them while the game's road switch is on. Each
 * drawn render steps two animations: a count of trailing hidden nodes and a sweeping centre-line
 * weight. StepAnimation writes back into the game's switches to turn the sweep around. It runs
 * before the nodes are drawn, so each frame draws with the count and weight just stepped.
 */
#include "game/roadnets/krRoadGraph.h"

#include "engine/core/math/krColor.h"
#include "engine/video/krVideo.h"
#include "game/base/krGameLookups.h"
#include "game/base/krRunningGame.h"
#include "game/roadnets/krNetCommands.h"
#include "game/roadnets/krNetLinks.h"

namespace
{
// Everything drawn is raised 10 units in y, and the side markers rise a further 10 above that.
constexpr krVertex kLift{0.0f, 10.0f, 0.0f, 0.0f};

krVertex Lifted(const krVertex& p)
{
    return p + kLift;
}

krVertex Blend(const krVertex& a, const krVertex& b, float weight)
{
    // A weight of 1 gives a and 0 gives b. A weight of 0.25 lies a quarter of the way from b
    // towards a.
    return a * weight + b * (1.0f - weight);
}
} // namespace

krRoadGraph::krRoadGraph(krRunningGame* game) : game_(game)
{
    if (game_) krRegisterRoadGraphCommands(game_->GetScriptHost());
}

void krRoadGraph::Load(const std::vector<krLevelRoadNode>& records)
{
    krLoadNetNodes(Nodes, records,
                   [](krRoadNode& node, const krLevelRoadNode& record)
                   {
                       node.PointA = record.first;
                       node.PointB = record.second;
                   });
}

void krRoadGraph::StepAnimation(krDebugViewSwitches& switches)
{
    const int32_t count = int32_t(Nodes.GetCount());
    if (switches.roadGrow)
    {
        // Each growing render hides one node fewer, and the count restarts at the full count once
        // it would reach 0. Starting hidden with 4 nodes, the shown count cycles 1, 2, 3, 0.
        if (--HiddenCount <= 0) HiddenCount = count;
    }
    else
        HiddenCount = 0;
    if (!switches.roadWeight)
    {
        // The sweep is off: the weight returns to the midpoint, and Render then uses each node's
        // own Weight.
        ShownWeight = 0.5f;
        return;
    }
    if (switches.roadWeightFalling)
    {
        ShownWeight -= kWeightStep;
        // The direction turns at 0 and at 1. Starting from 0.5 and falling, it takes about 50
        // renders to reach 0 and then about 100 to reach 1.
        if (ShownWeight <= 0.0f) switches.roadWeightFalling = false;
    }
    else
    {
        ShownWeight += kWeightStep;
        if (ShownWeight >= 1.0f) switches.roadWeightFalling = true;
    }
}

void krRoadGraph::Render(const krRenderContext& render)
{
    krGameLookups* lookups = game_ ? game_->GetLookups() : nullptr;
    if (!lookups || !lookups->debugViews.road)
    {
        // While the road view is off, every node counts as hidden, so growth restarts from the
        // first node once the view is shown again.
        HiddenCount = int32_t(Nodes.GetCount());
        return;
    }
    // Other passes neither draw nor step the animations.
    if (render.pass != kRenderPass) return;
    krDebugViewSwitches& switches = lookups->debugViews;
    StepAnimation(switches);
    krVideo* video = game_->GetVideo();
    const int32_t shown = int32_t(Nodes.GetCount()) - HiddenCount;
    for (int32_t i = 0; i < shown; ++i)
    {
        // ShownWeight is overwritten with each node's own weight before that node is drawn, so
        // after the loop it holds the last drawn node's weight.
        if (!switches.roadWeight) ShownWeight = Nodes[uint32_t(i)].Weight;
        // Without a video device the animations still step; nothing is drawn.
        if (video) DrawNode(*video, Nodes[uint32_t(i)]);
    }
}

void krRoadGraph::DrawNode(krVideo& video, const krRoadNode& node) const
{
    const krVertex a = Lifted(node.PointA);
    const krVertex b = Lifted(node.PointB);
    const float w = ShownWeight;
    video.DrawLine(a, a + kLift, krColor::White);
    video.DrawLine(b, b + kLift, krColor::White);
    video.DrawLine(a, b, krColor::Yellow);
    const krVertex centre = Blend(a, b, w);
    for (const krRoadNode* link : node.Links)
    {
        const krVertex linkA = Lifted(link->PointA);
        const krVertex linkB = Lifted(link->PointB);
        video.DrawLine(a, linkA, krColor::Red);
        video.DrawLine(b, linkB, krColor::Blue);
        // Red joins the A sides, blue the B sides and green the centres, all at the same weight.
        video.DrawLine(centre, Blend(linkA, linkB, w), krColor::Green);
    }
}
