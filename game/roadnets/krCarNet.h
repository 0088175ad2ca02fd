#pragma once
// A car net: the directed graph of krNetNodes a level defines for driving.
// Every level has two, the AI's car net and the traffic net (krLevelNets),
// both entities of the world's scene, never changed after loading. The net
// answers the nearest-node and nearest-segment searches, draws itself while
// its game's "shownodes" is on, and paints its track as a top-view image
// ("paintnodes").
#include "engine/core/base/krArray.h"
#include "engine/core/base/krClass.h"
#include "engine/core/math/krBox.h"
#include "engine/core/math/krColor.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "game/level/krLevelData.h"
#include "game/roadnets/krNetNode.h"

#include <cstdint>
#include <vector>

class krRunningGame;
class krString;

class krCarNet : public krMessageReceiver
{
    KR_CLASS(krCarNet, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<krCarNet>& messages)
    {
        messages.Handle<krRender, &krCarNet::Render>();
    }

    // The AI's net keeps this many links a node.
    static constexpr size_t kMostCarNetLinks = 5;
    // Drawing happens in this pass of the "RenderWorldPreAlpha" style.
    static constexpr int32_t kRenderPass = 3;

    // With a game the net registers "shownodes" and "paintnodes" (every net
    // again, to the same operations) and draws by its game's switches. Without
    // one the net never draws.
    krCarNet(const krBox& levelBounds, krRunningGame* game);
    krCarNet(const krCarNet&) = delete;
    krCarNet& operator=(const krCarNet&) = delete;

    // The nodes of the level record, linked by index (indices outside the
    // record, which the level reader never passes, are dropped), and the box
    // around the InBounds nodes: without any, Centre 0 and HalfSize -1e13. A
    // record without nodes gives two: node 0 at the origin linked to node 1
    // at (0, 0, 1), outside the box.
    void Load(const std::vector<krLevelCarNode>& records);
    // Every node keeps at most its first `most` links.
    void CutLinks(size_t most);

    // The index of the nearest node, heights counting three times; 0 when no
    // node is nearer than 1e15 (squared). Ties keep the lower index.
    int32_t FindNearestNode(const krVertex& point) const;
    // As FindNearestNode, among the enabled nodes with an enabled link.
    int32_t FindNearestEnabledNode(const krVertex& point) const;
    // The link nearest the point (plain distance): its nodes go to from and
    // to, untouched when the net has no link, and the result is where along
    // the link the nearest point lies, 0 to 1.
    float FindNearestSegment(const krVertex& point, const krNetNode*& from, const krNetNode*& to) const;
    // The node's index in Nodes; -1 for null or a node of another array.
    int32_t GetNodeIndex(const krNetNode* node) const;

    // Writes the track image (krTrackImage.h) through the mounted file systems;
    // a name they refuse writes nothing.
    void PaintNodes(const krString& fileName) const;

    // The handler of krRender: with its game's "shownodes" on, in its pass and
    // style, on its game's video device when there is one, a line 10 units up
    // from each node and one along each link, in Colour, halved for nodes
    // outside the box, blue for disabled ones.
    void Render(const krRenderContext& render);

    krBox LevelBounds;
    krVertex Centre;
    krVertex HalfSize;
    krArray<krNetNode> Nodes;
    krColor Colour{1.0f, 1.0f, 1.0f, 1.0f};

private:
    krRunningGame* game_;
};
