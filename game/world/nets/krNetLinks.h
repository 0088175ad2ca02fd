#pragma once
// Link indices of a level record as pointers into the net's own node array,
// which is at its final size before any link is made, so the pointers stay
// valid. An index outside the array (the level reader passes none) is dropped.
#include "engine/core/base/krArray.h"

#include <cstdint>
#include <vector>

template <class Node>
std::vector<Node*> krLinksInto(krArray<Node>& nodes, const std::vector<int32_t>& indices)
{
    std::vector<Node*> links;
    links.reserve(indices.size());
    for (int32_t index : indices)
        if (index >= 0 && uint32_t(index) < nodes.GetCount()) links.push_back(&nodes[uint32_t(index)]);
    return links;
}
