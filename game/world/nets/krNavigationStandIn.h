#pragma once
// Stand-ins for the level's graphs until the navigation code is built: the road
// graph, the car nets and the decoration net as entities holding their nodes,
// with links as pointers into their own node tables, loaded from checked level
// data. Delete when krRoadGraph, krCarNet and ConnectionNet land.
#include "engine/core/base/krClass.h"
#include "engine/core/math/krBox.h"
#include "engine/core/math/krColor.h"
#include "game/world/level/krLevelData.h"

#include <cstdint>
#include <vector>

class krGameLayer;
class krVideo;

struct krRoadNode
{
    krVertex first;
    krVertex second;
    std::vector<krRoadNode*> links;
};

class krRoadGraph : public krMessageReceiver
{
    KR_CLASS(krRoadGraph, krMessageReceiver)
public:
    explicit krRoadGraph(krGameLayer* layer) : layer_(layer) {}

    void Load(const std::vector<krLevelRoadNode>& nodes);
    krGameLayer* GetLayer() const { return layer_; }

    std::vector<krRoadNode> nodes;

private:
    krGameLayer* layer_;
};

struct krCarNetNode
{
    krVertex position;
    bool track = false;
    bool enabled = false;
    std::vector<krCarNetNode*> links;
    int32_t value = 0;
};

class krCarNet : public krMessageReceiver
{
    KR_CLASS(krCarNet, krMessageReceiver)
public:
    // The AI net keeps at most this many links a node.
    static constexpr size_t kAILinks = 5;

    krCarNet(const krBox& worldBox, krGameLayer* layer) : box(worldBox), layer_(layer) {}

    // The nodes, or two linked default nodes when there are none; the box around
    // the track nodes; links beyond maxLinks dropped.
    void Load(const std::vector<krLevelCarNode>& nodes, size_t maxLinks);
    void SetDebugColor(const krColor& color) { debugColor = color; }

    std::vector<krCarNetNode> nodes;
    krBox box;
    krColor debugColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    krGameLayer* layer_;
};

struct ConnectionNetNode
{
    // Bit 30 marks a link the caller may skip; the low 30 bits bar it.
    static constexpr uint32_t kSkippableFlag = 1u << 30;

    // A link drawn from the engine's generator: from a random start the links
    // are tried in order, wrapping; the first without barring flags (without
    // the skippable one too unless acceptSkippable) is the result. Null when no
    // link qualifies.
    ConnectionNetNode* PickNextNode(bool acceptSkippable) const;

    krVertex position;
    float speed = 0.0f;
    std::vector<ConnectionNetNode*> links;
    uint32_t flags = 0;
};

class ConnectionNet : public krMessageReceiver
{
    KR_CLASS(ConnectionNet, krMessageReceiver)
public:
    void Load(const std::vector<krLevelDecoNode>& nodes);
    // The path code's step table; the stand-in only notes that it was asked.
    void PrepareSteps() { stepsPrepared = true; }
    // Every link as a debug line.
    void DebugDraw(krVideo& video) const;

    std::vector<ConnectionNetNode> nodes;
    bool stepsPrepared = false;
};
