/*
 * Loads the decoration net's nodes with their speeds and links, picks a random next node for a
 * traveller, and draws the net for debugging. The line list built while drawing is kept between
 * calls, so its storage is reused.
 */
#include "game/roadnets/krConnectionNet.h"

#include "engine/core/math/krColor.h"
#include "engine/core/math/krRandom.h"
#include "engine/video/krVideo.h"
#include "game/roadnets/krNetLinks.h"

namespace
{
constexpr float kConnectionMarkerHeight = 20.0f;
} // namespace

ConnectionNode* ConnectionNode::RandomLink() const
{
    if (Links.empty()) return nullptr;
    // The size_t cast makes the remainder fall in 0 to size-1 even when the generator's value is
    // negative.
    return Links[size_t(RandomInt()) % Links.size()];
}

void ConnectionNet::Load(const std::vector<krLevelDecoNode>& records)
{
    krLoadNetNodes(Nodes, records,
                   [](ConnectionNode& node, const krLevelDecoNode& record)
                   {
                       node.Position = record.position;
                       node.Speed = record.speed;
                   });
}

void ConnectionNet::DebugDraw(krVideo* video) const
{
    if (!video) return;
    std::vector<krVertex>& points = debugPoints_;
    // The list is cleared, not freed, so the previous drawing's capacity remains.
    points.clear();
    for (const ConnectionNode& node : Nodes)
    {
        const krVertex& p = node.Position;
        const krVertex top{p.x, p.y + kConnectionMarkerHeight, p.z, 0.0f};
        video->DrawLine(p, top, krColor::White);
        points.push_back(p);
        points.push_back(top);
        for (const ConnectionNode* link : node.Links)
        {
            points.push_back(p);
            points.push_back(link->Position);
        }
    }
    // A single call draws all the collected pairs, markers and links alike, over the whole list.
    video->DrawUser(points.data(), {0, int32_t(points.size())}, krColor::White, krLineList);
}
