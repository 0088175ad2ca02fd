// A sample node record read from fuzz-made bytes (the first byte picks the
// file version 8, 9 or 10): the read ends inside the bytes, and the node's
// children are always nodes of the list, never null.
#include "engine/core/io/krMemoryStream.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/root/krVisSampleNode.h"

#include <algorithm>
#include <array>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const int32_t version = 8 + data[0] % 3;
    std::array<krVisSampleNode, 3> owned;
    std::vector<krVisNode*> nodes;
    for (krVisSampleNode& node : owned)
    {
        node.index = int32_t(nodes.size());
        node.position = {float(nodes.size()), 0, 0, 1};
        nodes.push_back(&node);
    }
    const std::vector<krVertex> traffic = {krVertex{0, 1, 0, 0}, krVertex{2, 0, 0, 0}};
    const krVisNodeLinks links{nullptr, &nodes, &traffic};
    krMemoryReadStream in(std::vector<uint8_t>(data + 1, data + size), krString(u"fuzz"));
    krVisSampleNode node;
    node.Read(links, in, version, 0);
    FUZZ_CHECK(in.Tell() <= in.GetSize());
    for (const krVisNode* child : node.linkedNodes)
        FUZZ_CHECK(std::find(nodes.begin(), nodes.end(), child) != nodes.end());
    for (const krVisEntry& entry : node.entries)
        for (const krVisNode* seen : entry.visibleNodes)
            FUZZ_CHECK(!seen || std::find(nodes.begin(), nodes.end(), seen) != nodes.end());
    return 0;
}
