/*
 * Serializes one visibility sample node and rebuilds its links on load. Both save methods write
 * the node's own fields around the base record, then one 32-bit index per linked node. Read
 * follows the plain layout and resolves each index as a position in the racing scene's node list.
 * Files older than kFirstVersionWithChildIndices carry no indices, so for them Read links, for
 * each traffic vertex, the sample node nearest to it.
 */
#include "game/root/krVisSampleNode.h"

#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"
#include "engine/net/krNetSessionStandIn.h"
#include "game/root/krGameLayer.h"
#include "game/world/krRacingSceneStandIn.h"

namespace
{
// Larger than any squared distance within a level.
constexpr float kFarAway = 1e11f;

// Uses x, y and z only, so w plays no part; leaving out the square root keeps the order of
// distances unchanged.
float SquaredDistance(const krVertex& a, const krVertex& b)
{
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

// The first of the nearest nodes, or null for an empty list.
krVisNode* NearestNode(const std::vector<krVisNode*>& nodes, const krVertex& position)
{
    krVisNode* best = nullptr;
    float bestDistance = kFarAway;
    for (krVisNode* node : nodes)
    {
        const float distance = SquaredDistance(static_cast<krVisSampleNode*>(node)->position, position);
        // Strict less-than keeps the earlier node on a tie, and a node whose squared distance is
        // not below kFarAway is never chosen.
        if (distance < bestDistance)
        {
            best = node;
            bestDistance = distance;
        }
    }
    return best;
}
} // namespace

void krVisSampleNode::SaveVisNode(krWriteStream& out) const
{
    out.WriteFloat(position.x);
    out.WriteFloat(position.y);
    out.WriteFloat(position.z);
    out.WriteFloat(position.w);
    out.WriteInt8(flag);
    out.WriteFloat(radius);
    krVisNode::SaveVisNode(out);
    out.WriteInt32(int32_t(linkedNodes.size()));
    for (const krVisNode* child : linkedNodes)
        out.WriteInt32(child->index);
}

void krVisSampleNode::SaveVisNodeSwapped(krWriteStream& out) const
{
    out.WriteFloatSwapped(position.x);
    out.WriteFloatSwapped(position.y);
    out.WriteFloatSwapped(position.z);
    out.WriteInt32Swapped(flag);
    out.WriteFloatSwapped(radius);
    krVisNode::SaveVisNodeSwapped(out);
    out.WriteInt32Swapped(int32_t(linkedNodes.size()));
    for (const krVisNode* child : linkedNodes)
        out.WriteInt32Swapped(child->index);
}

int32_t krVisSampleNode::Read(krGameLayer* layer, krReadStream& in, int32_t version, int32_t idBase)
{
    krVisNodeLinks links;
    if (layer)
    {
        links.scene = layer->Scene;
        if (krRacingScene* racing = layer->World ? layer->World->racingScene : nullptr)
        {
            links.nodes = &racing->nodes;
            links.trafficNodes = &racing->trafficNodes;
        }
    }
    return Read(links, in, version, idBase);
}

int32_t krVisSampleNode::Read(const krVisNodeLinks& links, krReadStream& in, int32_t version, int32_t idBase)
{
    position.x = in.ReadFloat();
    position.y = in.ReadFloat();
    position.z = in.ReadFloat();
    position.w = in.ReadFloat();
    flag = uint8_t(in.ReadInt8());
    // Files before version 9 hold no radius field, so nothing is read and kNoRadius (-1) marks the
    // node.
    radius = version < kFirstVersionWithRadius ? kNoRadius : in.ReadFloat();
    int32_t result = krVisNode::Read(links, in, idBase);
    static const std::vector<krVisNode*> noNodes;
    // Without a racing scene the lookup list is empty, so any stored index fails the range check
    // below.
    const std::vector<krVisNode*>& nodes = links.nodes ? *links.nodes : noNodes;

    if (version < kFirstVersionWithChildIndices)
    {
        // Older files link each traffic node's nearest sample node.
        for (const krVertex* traffic : trafficNodes)
            if (krVisNode* nearest = traffic ? NearestNode(nodes, *traffic) : nullptr)
                linkedNodes.push_back(nearest);
        return result;
    }
    const int32_t count = in.ReadInt32();
    // Each index takes 4 bytes; when krVisCountFits rejects the count, the read stops with 0
    // before any buffer is sized.
    if (!krVisCountFits(in, count, 4)) return 0;
    // The indices come in one read.
    std::vector<uint8_t> bytes(size_t(count) * 4);
    in.Read(bytes.data(), count * 4);
    std::vector<krVisNode*> children(static_cast<size_t>(count));
    for (size_t i = 0; i < children.size(); ++i)
    {
        const uint8_t* at = bytes.data() + 4 * i;
        // Indices are little-endian: bytes 03 01 00 00 give 3 + 1×256 = 259.
        const int32_t index =
            int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
        if (index < 0 || size_t(index) >= nodes.size()) return 0;
        children[i] = nodes[size_t(index)];
    }
    // Children are assigned only after every index has resolved, so a failed read keeps the
    // previous links, and a count of 0 empties them.
    linkedNodes = std::move(children);
    return result;
}

int32_t krVisSampleNode::CountTrafficNodes(uint8_t flag, int32_t result) const
{
    return ::CountTrafficNodes(flag, position, result);
}
