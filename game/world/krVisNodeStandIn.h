#pragma once
// Stand-in for the visibility node until the world is built: its entries and
// the lookup by pass key, the traffic and linked node lists, and the base
// record's read and writers. Every count is checked against the bytes left.
// Delete when krVisNode lands.
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

class krMessageReceiver;
class krReadStream;
class krScene;
class krVisNode;
class krWriteStream;

// What a pass from a node tests and sees, for one pass key. Nothing is owned.
struct krVisEntry
{
    int32_t key = 0;
    std::vector<krMessageReceiver*> objects;
    std::vector<krVisNode*> visibleNodes;
};

// What stored references resolve against; a list that is null is not there.
struct krVisNodeLinks
{
    // Entities by id.
    const krScene* scene = nullptr;
    // The racing scene's node list, by node index.
    const std::vector<krVisNode*>* nodes = nullptr;
    // The traffic net's node positions, by node index.
    const std::vector<krVertex>* trafficNodes = nullptr;
};

class krVisNode
{
public:
    krVisNode() = default;
    krVisNode(const krVisNode&) = delete;
    krVisNode& operator=(const krVisNode&) = delete;
    virtual ~krVisNode() = default;

    // The first entry with the key, or a shared empty entry.
    const krVisEntry& FindEntry(int32_t key) const
    {
        for (const krVisEntry& entry : entries)
            if (entry.key == key) return entry;
        static const krVisEntry empty;
        return empty;
    }

    // Reads the entries and the traffic list; 0 when a reference did not
    // resolve or a count did not fit in the stream. Stored entity ids and
    // non-zero keys are moved by the id base.
    virtual int32_t Read(const krVisNodeLinks& links, krReadStream& in, int32_t idBase);
    virtual void SaveVisNode(krWriteStream& out) const;
    // The key-0 entries' entity lists, every value byte-swapped.
    virtual void SaveVisNodeSwapped(krWriteStream& out) const;

    std::vector<krVisEntry> entries;
    // Positions of traffic nodes in the traffic net, which Read recorded.
    std::vector<const krVertex*> trafficNodes;
    const std::vector<krVertex>* trafficNet = nullptr;
    // The node's children.
    std::vector<krVisNode*> linkedNodes;
    // The node's place in the racing scene's node list.
    int32_t index = 0;
};

// Whether count values of unitSize bytes each are still in the stream.
bool krVisCountFits(const krReadStream& in, int32_t count, int32_t unitSize);
