/*
 * Holds a vis node's visibility table. Entries are keyed by an id, with key 0 as the default, and
 * each lists the visible scene entities and visible vis nodes; the node also holds the traffic net
 * nodes it covers. Read takes the record from a stream, moving ids by idBase and resolving them to
 * pointers through the scene, node table and traffic net in links. A stream error returns Broken
 * at once, while unresolved ids leave null slots and give Unmatched only after the whole record is
 * read. SaveVisNode writes the pointers back as ids and indices, with -1 for null;
 * SaveVisNodeSwapped writes only the default entries' entities, byte-swapped; and Forget drops an
 * entity from every entry.
 */
#include "game/world/vis/krVisNode.h"

#include "engine/core/base/krMessageReceiver.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"
#include "engine/core/scene/krScene.h"
#include "game/roadnets/krCarNet.h"
#include "game/world/vis/krVisRecordRead.h"
#include "game/world/vis/krVisSampleNode.h"

#include <algorithm>

// Static, so the reference FindEntry returns for an unknown key stays valid.
const krVisEntry krEmptyVisEntry;

namespace
{
// The smallest entry record: the key and two empty lists.
constexpr int32_t kEntryBytes = 12;
// What a saved empty slot holds.
constexpr int32_t kEmptySlot = -1;

int32_t TrafficIndex(const krCarNet* net, const krNetNode* node)
{
    return net ? net->GetNodeIndex(node) : kEmptySlot;
}

// Looks up each stored id (moved by the id base) in the scene.
bool MatchEntities(const krVisNodeLinks& links, const std::vector<int32_t>& ids, int32_t idBase,
                   std::vector<krMessageReceiver*>& entities)
{
    bool matched = true;
    // Every slot starts null; a -1 id stays null and counts as unmatched without printing a
    // console line.
    entities.assign(ids.size(), nullptr);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (ids[i] == kEmptySlot)
        {
            matched = false;
            continue;
        }
        const int32_t id = MoveVisId(ids[i], idBase);
        entities[i] = krScene::GetEntity(links.scene, id);
        if (entities[i]) continue;
        krConsoleHub::Printf("Node %d can not be matched", id);
        matched = false;
    }
    return matched;
}

bool MatchNodes(const krVisNodeLinks& links, const std::vector<int32_t>& indices,
                std::vector<krVisNode*>& nodes)
{
    // Without a node table, visibleNodes is left untouched and the entry counts as matched.
    if (!links.nodes) return true;
    const auto& all = *links.nodes;
    bool matched = true;
    nodes.assign(indices.size(), nullptr);
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= 0 && size_t(indices[i]) < all.size())
            nodes[i] = all[size_t(indices[i])].get();
        else
            matched = false;
    return matched;
}

bool MatchTraffic(const krVisNodeLinks& links, const std::vector<int32_t>& indices, krVisNode& node)
{
    const krCarNet* net = links.trafficNet;
    // Without a net nothing resolves; an empty list has nothing to resolve.
    if (!net) return indices.empty();
    bool matched = true;
    // The net is recorded even when some indices fail; those slots stay null.
    node.trafficNet = net;
    node.trafficNodes.assign(indices.size(), nullptr);
    const int32_t count = int32_t(net->Nodes.GetCount());
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= 0 && indices[i] < count)
            node.trafficNodes[i] = &net->Nodes[uint32_t(indices[i])];
        else
        {
            // For example, index 12 against a net of 10 nodes prints "... 12 ... max = 10".
            krConsoleHub::Printf("Node %d can not be matched -> max = %d", indices[i], count);
            matched = false;
        }
    return matched;
}
} // namespace

int32_t krVisNode::FindOrAddEntry(int32_t key)
{
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == key) return int32_t(i);
    // Returns an index rather than a reference, since push_back may reallocate entries.
    entries.push_back({key, {}, {}});
    return int32_t(entries.size() - 1);
}

const krVisEntry& krVisNode::FindEntry(int32_t key) const
{
    for (const krVisEntry& entry : entries)
        if (entry.key == key) return entry;
    return krEmptyVisEntry;
}

krVisReadResult krVisNode::Read(const krVisNodeLinks& links, krReadStream& in, int32_t idBase)
{
    int32_t entryCount = 0;
    // A bad count stops the read before entries is resized.
    if (!ReadVisCount(in, kEntryBytes, entryCount)) return krVisReadResult::Broken;
    bool matched = true;
    entries.resize(size_t(entryCount));
    std::vector<int32_t> values;
    for (krVisEntry& entry : entries)
    {
        const int32_t key = in.ReadInt32();
        // Key 0 stays 0, so the default entry is never moved by idBase.
        entry.key = key != 0 ? MoveVisId(key, idBase) : 0;
        // values is reused as the buffer for each list in turn.
        if (!ReadVisValues(in, values)) return krVisReadResult::Broken;
        // Using &= keeps reading after a miss, so the rest of the record is still consumed and the
        // stream stays in step.
        matched &= MatchEntities(links, values, idBase, entry.visibleEntities);
        if (!ReadVisValues(in, values)) return krVisReadResult::Broken;
        matched &= MatchNodes(links, values, entry.visibleNodes);
    }
    if (!ReadVisValues(in, values)) return krVisReadResult::Broken;
    matched &= MatchTraffic(links, values, *this);
    return matched ? krVisReadResult::Matched : krVisReadResult::Unmatched;
}

void krVisNode::SaveVisNode(krWriteStream& out) const
{
    out.WriteInt32(int32_t(entries.size()));
    for (const krVisEntry& entry : entries)
    {
        out.WriteInt32(entry.key);
        out.WriteInt32(int32_t(entry.visibleEntities.size()));
        for (const krMessageReceiver* entity : entry.visibleEntities)
            out.WriteInt32(entity ? entity->GetEntityId() : kEmptySlot);
        out.WriteInt32(int32_t(entry.visibleNodes.size()));
        for (const krVisNode* node : entry.visibleNodes)
            out.WriteInt32(node ? node->index : kEmptySlot);
    }
    out.WriteInt32(int32_t(trafficNodes.size()));
    for (const krNetNode* node : trafficNodes)
        out.WriteInt32(TrafficIndex(trafficNet, node));
}

void krVisNode::SaveVisNodeSwapped(krWriteStream& out) const
{
    // Only key-0 entries are counted and written; all other entries are skipped.
    const auto defaults =
        std::count_if(entries.begin(), entries.end(), [](const krVisEntry& e) { return e.key == 0; });
    out.WriteInt32Swapped(int32_t(defaults));
    for (const krVisEntry& entry : entries)
    {
        if (entry.key != 0) continue;
        out.WriteInt32Swapped(int32_t(entry.visibleEntities.size()));
        for (const krMessageReceiver* entity : entry.visibleEntities)
            out.WriteInt32Swapped(entity ? entity->GetEntityId() : kEmptySlot);
    }
}

void krVisNode::Forget(const krMessageReceiver* entity)
{
    // Removes every occurrence from each entity list; visibleNodes and trafficNodes are not
    // touched.
    for (krVisEntry& entry : entries)
        std::erase(entry.visibleEntities, entity);
}
