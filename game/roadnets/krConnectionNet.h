#pragma once
// The decoration net: nodes with a speed, along whose directed links the
// level's decorations travel from node to node, each choosing its next node at
// random. It lives in the world's scene and handles no message; links point
// into its own node array, which is sized once, before any link is set.
#include "engine/core/base/krArray.h"
#include "engine/core/base/krClass.h"
#include "engine/core/math/krVertex.h"
#include "game/level/krLevelData.h"

#include <vector>

class krVideo;

struct ConnectionNode
{
    // One of the links drawn from the engine's generator; null without links.
    ConnectionNode* RandomLink() const;

    krVertex Position;
    std::vector<ConnectionNode*> Links;
    // What a decoration heading for this node eases its speed towards.
    float Speed = 0.0f;
};

class ConnectionNet : public krMessageReceiver
{
    KR_CLASS(ConnectionNet, krMessageReceiver)
public:
    // The nodes of the level record, linked by index (indices outside the
    // record, which the level reader never passes, are dropped).
    void Load(const std::vector<krLevelDecoNode>& records);
    // On the video device, when there is one, in white: a marker 20
    // units up from every node, drawn once as a line and once more in the
    // line list that holds every link.
    void DebugDraw(krVideo* video) const;

    krArray<ConnectionNode> Nodes;

private:
    // The drawing's line list; it keeps its storage from one drawing to the next.
    mutable std::vector<krVertex> debugPoints_;
};
