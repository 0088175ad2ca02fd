/*
 * Reads and writes a racing-scene vis node's record and rebuilds the node's links to other vis
 * nodes. Read takes the position and the active byte, then the radius from version 9, then the
 * vis-node part, then the stored link indices from version 10. ReadOld takes the older record,
 * which holds one key-0 entry. Save writes the full record and SaveSwapped writes its byte-swapped
 * copy. LinkNearestNodes fills the links for files that stored none.
 */
#include "game/world/vis/krVisSampleNode.h"

#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"
#include "engine/core/scene/krScene.h"
#include "game/roadnets/krCarNet.h"
#include "game/world/vis/krVisRecordRead.h"

namespace
{
// Larger than any squared distance within a level.
constexpr float kFarAway = 1e11f;

krVertex ReadPosition(krReadStream& in)
{
    krVertex position;
    position.x = in.ReadFloat();
    position.y = in.ReadFloat();
    position.z = in.ReadFloat();
    position.w = in.ReadFloat();
    return position;
}

// Returns the lower of the two results, so Broken (-1) outranks Unmatched (0), which outranks
// Matched (1).
krVisReadResult Worse(krVisReadResult a, krVisReadResult b)
{
    return int32_t(a) < int32_t(b) ? a : b;
}
} // namespace

krVisReadResult krVisSampleNode::Read(const krVisNodeLinks& links, krReadStream& in, int32_t version,
                                      int32_t idBase)
{
    position = ReadPosition(in);
    active = uint8_t(in.ReadInt8());
    // Files before version 9 store no radius, so their nodes get kNoRadius (-1).
    radius = version < kFirstVersionWithRadius ? kNoRadius : in.ReadFloat();
    krVisReadResult result = krVisNode::Read(links, in, idBase);
    // Broken means loading stops, so nothing more is read; files before version 10 have no link
    // list to read.
    if (result == krVisReadResult::Broken || version < kFirstVersionWithLinks) return result;

    std::vector<int32_t> indices;
    if (!ReadVisValues(in, indices)) return krVisReadResult::Broken;
    // With no node list every stored index is out of range, so each link stays empty and the
    // result drops to Unmatched.
    const size_t count = links.nodes ? links.nodes->size() : 0;
    linkedNodes.assign(indices.size(), nullptr);
    // Example: indices {2, -1} with three nodes link node 2, leave the second slot empty and give
    // Unmatched; -1 is how Save writes an empty link.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= 0 && size_t(indices[i]) < count)
            linkedNodes[i] = (*links.nodes)[size_t(indices[i])].get();
        else
            result = Worse(result, krVisReadResult::Unmatched);
    return result;
}

krVisReadResult krVisSampleNode::ReadOld(const krVisNodeLinks& links, krReadStream& in, int32_t idBase)
{
    position = ReadPosition(in);
    // Every node of such a file was a sample point.
    active = 1;
    radius = kNoRadius;
    std::vector<int32_t> ids;
    if (!ReadVisValues(in, ids)) return krVisReadResult::Broken;
    // Any earlier entries are replaced by the single key-0 entry.
    entries.assign(1, krVisEntry{});
    bool matched = true;
    krVisEntry& entry = entries[0];
    entry.visibleEntities.assign(ids.size(), nullptr);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        // An id of -1 stays null and, like an id that finds no entity, makes the result Unmatched.
        if (ids[i] != -1)
            entry.visibleEntities[i] = krScene::GetEntity(links.scene, MoveVisId(ids[i], idBase));
        matched &= entry.visibleEntities[i] != nullptr;
    }
    return matched ? krVisReadResult::Matched : krVisReadResult::Unmatched;
}

void krVisSampleNode::Save(krWriteStream& out) const
{
    out.WriteFloat(position.x);
    out.WriteFloat(position.y);
    out.WriteFloat(position.z);
    out.WriteFloat(position.w);
    out.WriteInt8(active);
    // The radius is always written, so a saved record has the layout of version 9 and later.
    out.WriteFloat(radius);
    krVisNode::SaveVisNode(out);
    out.WriteInt32(int32_t(linkedNodes.size()));
    for (const krVisNode* node : linkedNodes)
        out.WriteInt32(node ? node->index : -1);
}

void krVisSampleNode::SaveSwapped(krWriteStream& out) const
{
    out.WriteFloatSwapped(position.x);
    out.WriteFloatSwapped(position.y);
    out.WriteFloatSwapped(position.z);
    // In the swapped copy the active byte is widened to a 32-bit value.
    out.WriteInt32Swapped(active);
    out.WriteFloatSwapped(radius);
    krVisNode::SaveVisNodeSwapped(out);
    out.WriteInt32Swapped(int32_t(linkedNodes.size()));
    for (const krVisNode* node : linkedNodes)
        out.WriteInt32Swapped(node ? node->index : -1);
}

void krVisSampleNode::LinkNearestNodes(const std::vector<std::unique_ptr<krVisSampleNode>>& nodes)
{
    linkedNodes.clear();
    for (const krNetNode* traffic : trafficNodes)
    {
        krVisSampleNode* best = nullptr;
        float bestDistance = kFarAway;
        // Because the search starts at kFarAway, best stays null only when the node list is empty
        // or the traffic slot is null.
        for (size_t i = 0; traffic && i < nodes.size(); ++i)
        {
            const float distance = DistanceSquared(nodes[i]->position, traffic->Position);
            if (distance < bestDistance)
            {
                best = nodes[i].get();
                bestDistance = distance;
            }
        }
        linkedNodes.push_back(best);
    }
}
