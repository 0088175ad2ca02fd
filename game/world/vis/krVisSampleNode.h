#pragma once
// A vis node of the racing scene: a sample point with the radius it was placed
// with and an active byte (queries select, the compile computes and the split
// divides only active nodes). Its record in the visibility file is the
// position, the active byte, the radius, the vis-node part and the linked
// nodes; the byte-swapped copy leaves out w, keys, vis-node and traffic lists.
#include "engine/core/math/krVertex.h"
#include "game/world/vis/krVisNode.h"

#include <cstdint>
#include <memory>
#include <vector>

class krVisSampleNode : public krVisNode
{
public:
    // Radius of nodes from files older than the radius.
    static constexpr float kNoRadius = -1.0f;
    static constexpr int32_t kFirstVersionWithNodeRecord = 6;
    static constexpr int32_t kFirstVersionWithRadius = 9;
    static constexpr int32_t kFirstVersionWithLinks = 10;

    using krVisNode::Read;
    // One node record of a file of the version. Before the linked nodes were
    // stored the list is left for LinkNearestNodes, once every node is read.
    krVisReadResult Read(const krVisNodeLinks& links, krReadStream& in, int32_t version, int32_t idBase);
    // The record of files older than the node record: a position and the
    // entity ids of one key-0 entry.
    krVisReadResult ReadOld(const krVisNodeLinks& links, krReadStream& in, int32_t idBase);
    void SaveVisNode(krWriteStream& out) const override { Save(out); }
    void SaveVisNodeSwapped(krWriteStream& out) const override { SaveSwapped(out); }
    void Save(krWriteStream& out) const;
    void SaveSwapped(krWriteStream& out) const;

    // Rebuilds the linked nodes: for each traffic node the node of the list
    // nearest to it by plain squared distance (the first of equally near
    // ones); an empty traffic slot gets an empty link.
    void LinkNearestNodes(const std::vector<std::unique_ptr<krVisSampleNode>>& nodes);

    krVertex position{0.0f, 0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
    uint8_t active = 0;
};
