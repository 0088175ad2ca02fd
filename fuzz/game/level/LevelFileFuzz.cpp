// The level reader over one in-memory file: whatever the input, a level it
// accepts names only entries of its own tables, and written again it gives the
// bytes it was read from (the reader reads nothing after the last section).
// The nets are built from it as the level build does, searched and painted,
// and so is its foliage, whose layers' workers stop when it goes.
#include "engine/core/io/krMemoryStream.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/fx/environment/krFoliage.h"
#include "game/level/krLevelReader.h"
#include "game/level/krLevelRules.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krConnectionNet.h"
#include "game/roadnets/krRoadGraph.h"
#include "game/roadnets/krTrackImage.h"
#include "tools/level/LevelWriter.h"

#include <algorithm>
#include <cstring>

namespace
{

// Gives true only when index is a usable position in a table of count entries. The signed test
// runs first so that a negative index never turns into a huge size_t. For example, Inside(-1, 4)
// and Inside(4, 4) are false, and Inside(3, 4) is true.
bool Inside(int32_t index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}

// Walks every table of the level and checks that each cross-reference lands inside its target
// table, so the nets, foliage and writer below can index without checking.
void CheckTables(const krLevelData& level)
{
    for (const krLevelVertexPool& pool : level.pools)
    {
        // Both factors are widened to size_t before multiplying, so a large stride times a large
        // count cannot wrap in 32 bits.
        FUZZ_CHECK(pool.vertices.size() == size_t(pool.stride) * size_t(pool.vertexCount));
        FUZZ_CHECK(pool.indices.size() == size_t(pool.indexCount));
        for (const krLevelMaterial& material : pool.materials)
        {
            for (const krLevelTextureBinding& binding : material.textureBindings)
                FUZZ_CHECK(Inside(binding.texture, level.textures.size()));
            // poolIndex counts 4-byte slots of the constant pool, and the binding's bytes must end
            // inside the pool. For example, with 8 entries (32 bytes), poolIndex 6 and byteSize 8
            // give 24 + 8 = 32, which passes; byteSize 12 fails.
            for (const krLevelDataBinding& binding : material.dataBindings)
                FUZZ_CHECK(binding.byteSize >= 0 && Inside(binding.poolIndex, level.constantPool.size()) &&
                           size_t(binding.poolIndex) * 4 + size_t(binding.byteSize) <=
                               level.constantPool.size() * 4);
        }
    }
    for (const krLevelWorldMesh& mesh : level.meshes)
    {
        for (const std::array<int32_t, 3>& triangle : mesh.triangles)
            for (int32_t corner : triangle)
                FUZZ_CHECK(Inside(corner, mesh.vertices.size()));
        for (const krLevelVariant& variant : mesh.variants)
            for (const krLevelDetailLevel& cell : variant.levels)
                for (const krLevelMeshNode& node : cell.nodes)
                    for (const std::vector<krLevelDrawEntry>& list : node.entries)
                        for (const krLevelDrawEntry& entry : list)
                        {
                            FUZZ_CHECK(Inside(entry.pool, level.pools.size()));
                            const krLevelVertexPool& pool = level.pools[size_t(entry.pool)];
                            FUZZ_CHECK(Inside(entry.material, pool.materials.size()));
                            // The sum is taken in 64 bits so that a first index and a count near
                            // the int32 limit cannot overflow past the pool's index count.
                            FUZZ_CHECK(entry.firstIndex >= 0 && entry.indexCount >= 0 &&
                                       int64_t(entry.firstIndex) + entry.indexCount <= pool.indexCount);
                        }
    }
    for (size_t i = 0; i < level.nodes.size(); ++i)
    {
        const krLevelNode& node = level.nodes[i];
        // A parent of -1 marks a root, and any other parent must come earlier in the list. Parents
        // therefore precede their children and no chain of parents can loop.
        FUZZ_CHECK(node.parent >= -1 && node.parent < int32_t(i));
        FUZZ_CHECK(Inside(node.mesh, level.meshes.size()));
        FUZZ_CHECK(Inside(node.matrixIndex, level.matrices.size()));
    }
    // Each level's byte length must equal the size computed from the first description for that
    // level index.
    for (const krLevelTexture& texture : level.textures)
        for (size_t l = 0; l < texture.levels.size(); ++l)
            FUZZ_CHECK(int64_t(texture.levels[l].size()) ==
                       krLevelTextureLevelBytes(texture.descs[0].desc, int32_t(l)));
    for (const krLevelFoliage& foliage : level.foliage)
    {
        // The record's map holds four bytes per cell.
        FUZZ_CHECK(foliage.map.size() == size_t(foliage.width) * size_t(foliage.height) * 4);
        for (const krLevelFoliageLayer& layer : foliage.layers)
            for (int16_t index : layer.indices)
                FUZZ_CHECK(Inside(index, layer.objects.size()));
    }
    // Node indices are checked only for routes that krCheckLevelRoute accepts against the
    // decoration net's size; rejected routes are passed over.
    for (const krLevelRoute& route : level.routes)
        if (krCheckLevelRoute(route, int32_t(level.decoNet.size())) == krLevelRouteCheck::Accepted)
            for (int32_t node : route.nodes)
                FUZZ_CHECK(Inside(node, level.decoNet.size()));
}

// Gives true when every link of every node points into the array's own storage, from its data
// start up to data plus count.
template <class Node> bool LinksInside(const krArray<Node>& nodes)
{
    for (const Node& node : nodes)
        for (const Node* link : node.Links)
            if (link < nodes.GetData() || link >= nodes.GetData() + nodes.GetCount()) return false;
    return true;
}

// A net is expected to have one node per record. Every query made from a node's position must give
// back one of this net's nodes.
void CheckCarNet(krCarNet& net, size_t records)
{
    // A record without nodes gives the two placeholders.
    FUZZ_CHECK(net.Nodes.GetCount() == (records == 0 ? 2 : records));
    FUZZ_CHECK(LinksInside(net.Nodes));
    for (krNetNode& node : net.Nodes)
    {
        FUZZ_CHECK(net.GetNodeIndex(&node) >= 0);
        const krNetNode* towards = node.GetLinkTowards(node.Position);
        // A node without links has no link towards anything, so the result must be null; otherwise
        // it must be a node of the net.
        FUZZ_CHECK(node.Links.empty() ? towards == nullptr : net.GetNodeIndex(towards) >= 0);
        FUZZ_CHECK(net.GetNodeIndex(node.PickRandomLinkExcept(&node)) >= 0);
        FUZZ_CHECK(Inside(net.FindNearestNode(node.Position), net.Nodes.GetCount()));
        FUZZ_CHECK(Inside(net.FindNearestEnabledNode(node.Position), net.Nodes.GetCount()));
    }
    const krNetNode* from = nullptr;
    const krNetNode* to = nullptr;
    // The segment parameter must lie in [0, 1]. Because the test is written with negations, a NaN
    // t also passes.
    const float t = net.FindNearestSegment(net.Centre, from, to);
    FUZZ_CHECK(!(t < 0.0f) && !(t > 1.0f));
}

void CheckNets(const krLevelData& level)
{
    krCarNet ai(level.worldBox, nullptr);
    ai.Load(level.aiNet);
    // Only the AI net is cut to at most kMostCarNetLinks links per node, and the loop below checks
    // the cut; the traffic net keeps its links.
    ai.CutLinks(krCarNet::kMostCarNetLinks);
    CheckCarNet(ai, level.aiNet.size());
    for (const krNetNode& node : ai.Nodes)
        FUZZ_CHECK(node.Links.size() <= krCarNet::kMostCarNetLinks);
    krCarNet traffic(level.worldBox, nullptr);
    traffic.Load(level.trafficNet);
    CheckCarNet(traffic, level.trafficNet.size());
    // The image is painted from the AI net after the cut, and each side must be from 1 to 2047
    // pixels.
    const krTrackImage image = krPaintTrackImage(ai);
    FUZZ_CHECK(image.width >= 1 && image.width <= 2047 && image.height >= 1 && image.height <= 2047);
    FUZZ_CHECK(image.pixels.size() == size_t(image.width) * size_t(image.height));

    krRoadGraph roads(nullptr);
    roads.Load(level.roadGraph);
    FUZZ_CHECK(roads.Nodes.GetCount() == level.roadGraph.size() && LinksInside(roads.Nodes));
    ConnectionNet decorations;
    decorations.Load(level.decoNet);
    FUZZ_CHECK(decorations.Nodes.GetCount() == level.decoNet.size() && LinksInside(decorations.Nodes));
    // RandomLink must give null exactly when the node has no links.
    for (const ConnectionNode& node : decorations.Nodes)
        FUZZ_CHECK(node.Links.empty() == (node.RandomLink() == nullptr));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krMemoryReadStream stream(std::vector<uint8_t>(data, data + size));
    const std::unique_ptr<krLevelData> level = krReadLevel(stream, krString(u"Fuzz.KRW"));
    // Input the reader refuses leaves nothing to check.
    if (!level) return 0;
    CheckTables(*level);
    CheckNets(*level);
    for (const krLevelFoliage& record : level->foliage)
    {
        const krFoliage foliage(NoRunningGame(), nullptr, nullptr, record);
        // The built foliage keeps one map entry per cell, while the record stores four bytes per
        // cell.
        FUZZ_CHECK(foliage.layers.size() == record.layers.size() &&
                   foliage.map.size() == size_t(record.width) * size_t(record.height));
    }
    const std::vector<uint8_t> written = levelfile::WriteLevel(*level).bytes;
    // Writing the level again must give a prefix of the input: the same bytes up to the written
    // length. Bytes after the last section may remain, since the reader never reads them.
    FUZZ_CHECK(written.size() <= size && std::equal(written.begin(), written.end(), data));
    return 0;
}
