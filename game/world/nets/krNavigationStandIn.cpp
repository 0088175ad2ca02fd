/*
 * Builds the road graph, the car nets and the decoration net from level records, turning link
 * indices into pointers to nodes of the same table. Each Load first sizes its node table to the
 * record count and only then takes links, so no later growth moves the nodes that the links point
 * to. The car net also caps its links per node and falls back to two default nodes. Decoration
 * nodes pick a random permitted link and can draw every link as a debug line.
 */
#include "game/world/nets/krNavigationStandIn.h"

#include "engine/core/math/krRandom.h"
#include "engine/video/krVideo.h"
#include "game/world/level/krLevelRules.h"

#include <algorithm>

namespace
{

// The node table is sized before any link is taken, so the pointers stay valid.
template <class Node>
std::vector<Node*> LinksInto(std::vector<Node>& table, const std::vector<int32_t>& links, size_t most)
{
    std::vector<Node*> pointers;
    for (size_t i = 0; i < std::min(links.size(), most); ++i)
        pointers.push_back(&table[size_t(links[i])]);
    return pointers;
}

} // namespace

void krRoadGraph::Load(const std::vector<krLevelRoadNode>& source)
{
    // Assigning the full size first matters: a link can point at a later node, which must already
    // exist at its final address.
    nodes.assign(source.size(), krRoadNode{});
    for (size_t i = 0; i < source.size(); ++i)
    {
        nodes[i].first = source[i].first;
        nodes[i].second = source[i].second;
        nodes[i].links = LinksInto(nodes, source[i].links, source[i].links.size());
    }
}

void krCarNet::Load(const std::vector<krLevelCarNode>& source, size_t maxLinks)
{
    // Every earlier node's links become invalid if this table grows after the loop.
    nodes.assign(source.size(), krCarNetNode{});
    for (size_t i = 0; i < source.size(); ++i)
    {
        nodes[i].position = source[i].position;
        nodes[i].track = source[i].track != 0;
        nodes[i].enabled = source[i].enabled != 0;
        // With maxLinks at kAILinks (5), a record with 7 links keeps only its first 5.
        nodes[i].links = LinksInto(nodes, source[i].links, maxLinks);
        nodes[i].value = source[i].value;
    }
    // The box is computed from the source records, so the default nodes added below play no part
    // in it.
    box = krLevelCarNetBox(source);
    if (!nodes.empty()) return;
    // The fallback is node 0 linked to node 1, one unit up z, so a net always has at least one
    // link to follow.
    nodes.resize(2);
    nodes[1].position = {0.0f, 0.0f, 1.0f, 0.0f};
    nodes[0].links = {&nodes[1]};
}

void ConnectionNet::Load(const std::vector<krLevelDecoNode>& source)
{
    nodes.assign(source.size(), ConnectionNetNode{});
    for (size_t i = 0; i < source.size(); ++i)
    {
        nodes[i].position = source[i].position;
        nodes[i].speed = source[i].speed;
        nodes[i].links = LinksInto(nodes, source[i].links, source[i].links.size());
    }
}

ConnectionNetNode* ConnectionNetNode::PickNextNode(bool acceptSkippable) const
{
    const size_t count = links.size();
    if (count == 0) return nullptr;
    // Without acceptSkippable the mask is the low 31 bits, which include bit 30, so a link flagged
    // only with kSkippableFlag is refused. With acceptSkippable the mask is the low 30 bits and
    // that link passes. Bit 31 is tested in neither case.
    const uint32_t barring = acceptSkippable ? kSkippableFlag - 1 : (kSkippableFlag << 1) - 1;
    // For example, with 3 links and a random value of 7, start is 1 and the tries run 1, 2, 0.
    const size_t start = size_t(RandomInt()) % count;
    for (size_t i = 0; i < count; ++i)
    {
        ConnectionNetNode* link = links[(start + i) % count];
        if ((link->flags & barring) == 0) return link;
    }
    return nullptr;
}

void ConnectionNet::DebugDraw(krVideo& video) const
{
    static constexpr krColor kLinkColour{1.0f, 1.0f, 0.0f, 1.0f};
    for (const ConnectionNetNode& node : nodes)
        for (const ConnectionNetNode* link : node.links)
            video.DrawLine(node.position, link->position, kLinkColour);
}
