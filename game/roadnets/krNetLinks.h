#pragma once
// Loading a net's nodes from their level records: the node array takes its
// final size before any link is made, so links can be pointers into it that
// stay valid. A link index outside the array (the level reader passes none)
// is dropped.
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

// Sizes the array to the records, then lets fill copy each record's fields into
// its node and links the node.
template <class Node, class Record, class Fill>
void krLoadNetNodes(krArray<Node>& nodes, const std::vector<Record>& records, Fill fill)
{
    nodes.Resize(uint32_t(records.size()));
    for (uint32_t i = 0; i < nodes.GetCount(); ++i)
    {
        fill(nodes[i], records[i]);
        nodes[i].Links = krLinksInto(nodes, records[i].links);
    }
}
