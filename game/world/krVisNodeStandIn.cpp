/*
 * Reads and writes a visibility node's record. The record holds an entry count, then for each
 * entry a pass key, entity ids and node indices, then traffic-net node indices. Read resolves
 * these through krVisNodeLinks and checks each count with krVisCountFits before it allocates.
 * SaveVisNode writes the same layout back from the pointers, and SaveVisNodeSwapped writes only
 * the key-0 entries' entity lists.
 */
#include "game/world/krVisNodeStandIn.h"

#include "engine/core/base/krMessageReceiver.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krReadStream.h"
#include "engine/core/io/krWriteStream.h"
#include "engine/core/scene/krScene.h"

namespace
{
// The smallest entry record: the key and two empty lists.
constexpr int32_t kMinEntrySize = 12;

// Callers pass a count that ReadCount accepted, so it is non-negative and its values are still in
// the stream.
std::vector<int32_t> ReadIndices(krReadStream& in, int32_t count)
{
    std::vector<int32_t> values(static_cast<size_t>(count));
    for (int32_t& value : values)
        value = in.ReadInt32();
    return values;
}

// Reads a count; false, leaving the rest unread, when it does not fit.
bool ReadCount(krReadStream& in, int32_t unitSize, int32_t& count)
{
    count = in.ReadInt32();
    return krVisCountFits(in, count, unitSize);
}
} // namespace

bool krVisCountFits(const krReadStream& in, int32_t count, int32_t unitSize)
{
    // The product is taken in 64 bits so it cannot overflow: 200000000 values of 12 bytes need
    // 2400000000 bytes, which is past int32 range.
    const int64_t left = int64_t(in.GetSize()) - int64_t(in.Tell());
    return count >= 0 && int64_t(count) * unitSize <= left;
}

int32_t krVisNode::Read(const krVisNodeLinks& links, krReadStream& in, int32_t idBase)
{
    int32_t entryCount = 0;
    // The count is tested at the smallest entry size, so a corrupt count cannot make resize
    // allocate more entries than the stream could hold.
    if (!ReadCount(in, kMinEntrySize, entryCount)) return 0;
    // A reference that does not resolve sets the result to 0, but reading goes on so the stream
    // stays in step. Only a count that does not fit stops early, and then entries are left partly
    // filled.
    int32_t result = 1;
    entries.resize(size_t(entryCount));
    for (krVisEntry& entry : entries)
    {
        const int32_t key = in.ReadInt32();
        // Key 0 stays 0 and other keys move by the base: key 5 with idBase 1000 becomes 1005.
        // Entity ids below move by the base even when they are 0.
        entry.key = key != 0 ? key + idBase : 0;
        int32_t count = 0;
        if (!ReadCount(in, 4, count)) return 0;
        entry.objects.assign(size_t(count), nullptr);
        for (krMessageReceiver*& object : entry.objects)
        {
            const int32_t id = in.ReadInt32() + idBase;
            object = krScene::GetEntity(links.scene, id);
            if (!object)
            {
                krConsoleHub::Printf("Node %d can not be matched", id);
                result = 0;
            }
        }
        if (!ReadCount(in, 4, count)) return 0;
        // These are read even without a node list, so the stream moves past them.
        const std::vector<int32_t> nodeIndices = ReadIndices(in, count);
        if (!links.nodes) continue;
        entry.visibleNodes.resize(nodeIndices.size(), nullptr);
        for (size_t i = 0; i < nodeIndices.size(); ++i)
            if (nodeIndices[i] >= 0 && size_t(nodeIndices[i]) < links.nodes->size())
                entry.visibleNodes[i] = (*links.nodes)[size_t(nodeIndices[i])];
            else
                result = 0;
    }
    int32_t trafficCount = 0;
    if (!ReadCount(in, 4, trafficCount)) return 0;
    const std::vector<int32_t> traffic = ReadIndices(in, trafficCount);
    // Without a traffic net only an empty list succeeds, and trafficNet and trafficNodes are then
    // left as they were.
    if (!links.trafficNodes) return traffic.empty() ? result : 0;
    const std::vector<krVertex>& net = *links.trafficNodes;
    // SaveVisNode turns each pointer back into an index by subtracting net.data(), so this vector
    // must not be reallocated while the pointers are in use.
    trafficNet = &net;
    trafficNodes.resize(traffic.size(), nullptr);
    for (size_t i = 0; i < traffic.size(); ++i)
        if (traffic[i] >= 0 && size_t(traffic[i]) < net.size())
            trafficNodes[i] = &net[size_t(traffic[i])];
        else
        {
            krConsoleHub::Printf("Node %d can not be matched -> max = %d", traffic[i], int32_t(net.size()));
            result = 0;
        }
    return result;
}

void krVisNode::SaveVisNode(krWriteStream& out) const
{
    out.WriteInt32(int32_t(entries.size()));
    for (const krVisEntry& entry : entries)
    {
        out.WriteInt32(entry.key);
        out.WriteInt32(int32_t(entry.objects.size()));
        for (const krMessageReceiver* object : entry.objects)
            out.WriteInt32(object ? object->GetEntityId() : -1);
        out.WriteInt32(int32_t(entry.visibleNodes.size()));
        for (const krVisNode* node : entry.visibleNodes)
            out.WriteInt32(node ? node->index : -1);
    }
    out.WriteInt32(int32_t(trafficNodes.size()));
    for (const krVertex* node : trafficNodes)
        out.WriteInt32(node && trafficNet ? int32_t(node - trafficNet->data()) : -1);
}

void krVisNode::SaveVisNodeSwapped(krWriteStream& out) const
{
    int32_t defaults = 0;
    for (const krVisEntry& entry : entries)
        defaults += entry.key == 0 ? 1 : 0;
    // The count of key-0 entries is written first: keys {0, 3, 0} write 2 and then two entity
    // lists, with no keys or node lists.
    out.WriteInt32Swapped(defaults);
    for (const krVisEntry& entry : entries)
    {
        if (entry.key != 0) continue;
        out.WriteInt32Swapped(int32_t(entry.objects.size()));
        for (const krMessageReceiver* object : entry.objects)
            out.WriteInt32Swapped(object ? object->GetEntityId() : -1);
    }
}
