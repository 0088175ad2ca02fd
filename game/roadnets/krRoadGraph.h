#pragma once
// The level's road graph: road cross-sections, each between two side points,
// with directed links. Nothing reads it; it is only drawn, while its game's
// "showroad" is on: "animategrow" draws it growing node by node,
// "animateweight" sweeps the centre lines from side to side. An entity of the
// world's scene.
#include "engine/core/base/krArray.h"
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/level/krLevelData.h"

#include <cstdint>
#include <vector>

class krRunningGame;
class krVideo;
struct krDebugViewSwitches;

struct krRoadNode
{
    krVertex PointA;
    krVertex PointB;
    // The centre line runs at PointA x Weight + PointB x (1 - Weight).
    float Weight = 0.5f;
    std::vector<krRoadNode*> Links;
};

class krRoadGraph : public krMessageReceiver
{
    KR_CLASS(krRoadGraph, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krRoadGraph>& messages)
    {
        messages.Handle<krRender, &krRoadGraph::Render>();
    }

    static constexpr int32_t kRenderPass = 21;
    // How far the swept centre line moves a render.
    static constexpr float kWeightStep = 0.01f;

    // With a game the graph registers its commands and draws by the game's
    // switches; without one it never draws.
    explicit krRoadGraph(krRunningGame* game);

    // The nodes of the level record, linked by index (indices outside the
    // record, which the level reader never passes, are dropped).
    void Load(const std::vector<krLevelRoadNode>& records);

    // The handler of krRender: in its pass, on its game's video device when
    // there is one, each shown node's side markers (white), cross line
    // (yellow) and, to each link, its sides (red and blue) and centre line
    // (green), 10 units up.
    void Render(const krRenderContext& render);

    krArray<krRoadNode> Nodes;
    // Trailing nodes not drawn.
    int32_t HiddenCount = 0;
    float ShownWeight = 0.5f;

private:
    void StepAnimation(krDebugViewSwitches& switches);
    void DrawNode(krVideo& video, const krRoadNode& node) const;

    krRunningGame* game_;
};
