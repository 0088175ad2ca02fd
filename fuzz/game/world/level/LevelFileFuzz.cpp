// The level reader over one in-memory file: whatever the input, a level it
// accepts names only entries of its own tables, and written again it gives the
// bytes it was read from (the reader reads nothing after the last section).
#include "engine/core/io/krMemoryStream.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/world/level/krLevelReader.h"
#include "game/world/level/krLevelRules.h"
#include "tools/level/LevelWriter.h"

#include <algorithm>
#include <cstring>

namespace
{

// True only for an index from 0 to count - 1; a negative index is rejected before the cast to
// size_t.
bool Inside(int32_t index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}

// Checks that every cross-reference in an accepted level lands inside the table it names.
void CheckTables(const krLevelData& level)
{
    for (const krLevelVertexPool& pool : level.pools)
    {
        // The products are taken in size_t, so stride times vertex count cannot overflow int32.
        FUZZ_CHECK(pool.vertices.size() == size_t(pool.stride) * size_t(pool.vertexCount));
        FUZZ_CHECK(pool.indices.size() == size_t(pool.indexCount));
        for (const krLevelMaterial& material : pool.materials)
        {
            for (const krLevelTextureBinding& binding : material.textureBindings)
                FUZZ_CHECK(Inside(binding.texture, level.textures.size()));
            // The constant pool is counted in 4-byte entries, while a binding's size is in bytes.
            // With 8 entries (32 bytes), poolIndex 6 allows byteSize up to 8 (24 + 8 = 32); a
            // byteSize of 12 fails.
            for (const krLevelDataBinding& binding : material.dataBindings)
                FUZZ_CHECK(binding.byteSize >= 0 && Inside(binding.poolIndex, level.constantPool.size()) &&
                           size_t(binding.poolIndex) * 4 + size_t(binding.byteSize) <= level.constantPool.size() * 4);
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
                            // The pool index is checked before it is used to take the pool.
                            FUZZ_CHECK(Inside(entry.pool, level.pools.size()));
                            const krLevelVertexPool& pool = level.pools[size_t(entry.pool)];
                            FUZZ_CHECK(Inside(entry.material, pool.materials.size()));
                            // The range end is summed in int64, so firstIndex + indexCount cannot
                            // overflow.
                            FUZZ_CHECK(entry.firstIndex >= 0 && entry.indexCount >= 0 &&
                                       int64_t(entry.firstIndex) + entry.indexCount <= pool.indexCount);
                        }
    }
    for (size_t i = 0; i < level.nodes.size(); ++i)
    {
        const krLevelNode& node = level.nodes[i];
        // A parent must be -1 or come earlier in the list, so the parent chain cannot form a
        // cycle.
        FUZZ_CHECK(node.parent >= -1 && node.parent < int32_t(i));
        FUZZ_CHECK(Inside(node.mesh, level.meshes.size()));
        FUZZ_CHECK(Inside(node.matrixIndex, level.matrices.size()));
    }
    // Each mip level must hold as many bytes as the first desc gives for that level.
    for (const krLevelTexture& texture : level.textures)
        for (size_t l = 0; l < texture.levels.size(); ++l)
            FUZZ_CHECK(int64_t(texture.levels[l].size()) ==
                       krLevelTextureLevelBytes(texture.descs[0].desc, int32_t(l)));
    for (const krLevelFoliage& foliage : level.foliage)
    {
        // Four bytes per map cell.
        FUZZ_CHECK(foliage.map.size() == size_t(foliage.width) * size_t(foliage.height) * 4);
        for (const krLevelFoliageLayer& layer : foliage.layers)
            for (int16_t index : layer.indices)
                FUZZ_CHECK(Inside(index, layer.objects.size()));
    }
    // Only routes that krCheckLevelRoute accepts against the decoNet size are checked; a rejected
    // route may name any node.
    for (const krLevelRoute& route : level.routes)
        if (krCheckLevelRoute(route, int32_t(level.decoNet.size())) == krLevelRouteCheck::Accepted)
            for (int32_t node : route.nodes)
                FUZZ_CHECK(Inside(node, level.decoNet.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krMemoryReadStream stream(std::vector<uint8_t>(data, data + size));
    // A null result means the reader rejected the input, and there is nothing more to check.
    const std::unique_ptr<krLevelData> level = krReadLevel(stream, krString(u"Fuzz.KRW"));
    if (!level) return 0;
    CheckTables(*level);
    const std::vector<uint8_t> written = levelfile::WriteLevel(*level).bytes;
    // The written bytes must be a prefix of the input, since trailing bytes after the last section
    // are ignored by the reader. The size check comes first, so std::equal never reads past data.
    FUZZ_CHECK(written.size() <= size && std::equal(written.begin(), written.end(), data));
    return 0;
}
