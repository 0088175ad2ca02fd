#pragma once
// One node of the level's visibility data: a sample position with the spacing
// radius the generator used, a flag, and links to neighbouring nodes of the
// racing scene's node list (a node's index there is its id in the file).
#include "engine/core/math/krVertex.h"
#include "game/world/krVisNodeStandIn.h"

#include <cstdint>

class krGameLayer;

class krVisSampleNode : public krVisNode
{
public:
    // Radius of nodes from files older than the radius.
    static constexpr float kNoRadius = -1.0f;
    static constexpr int32_t kFirstVersionWithRadius = 9;
    static constexpr int32_t kFirstVersionWithChildIndices = 10;

    // Position, flag, radius, the base record, then the children's indices.
    void SaveVisNode(krWriteStream& out) const override;
    // The byte-swapped copy: x, y, z, the flag as 4 bytes, the radius, the
    // base's swapped record, then the children's indices.
    void SaveVisNodeSwapped(krWriteStream& out) const override;

    // Reads one node record against the racing scene of the layer's world; 0
    // when a reference did not resolve or a count or index is out of range, in
    // which case the children stay as they were.
    int32_t Read(krGameLayer* layer, krReadStream& in, int32_t version, int32_t idBase);
    int32_t Read(const krVisNodeLinks& links, krReadStream& in, int32_t version, int32_t idBase);

    int32_t CountTrafficNodes(uint8_t flag, int32_t result) const;

    krVertex position;
    float radius = 0.0f;
    uint8_t flag = 0;
};
