// The mesh reader over one in-memory file, without a video device: whatever the
// input, every group the tables keep names a buffer set and a material and draws
// inside its set, every description names a geometry, and a mesh binds to it.
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krMesh.h"
#include "fuzz/support/FuzzCheck.h"

namespace
{

class MeshInputFile : public krFileSystem
{
public:
    MeshInputFile() { MountFirst(this); }
    std::unique_ptr<krReadStream> OpenRead(const krString&) override
    {
        return std::make_unique<krMemoryReadStream>(bytes);
    }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }

    std::vector<uint8_t> bytes;
};

bool Inside(int32_t first, int32_t count, int32_t size)
{
    return first >= 0 && count >= 0 && int64_t(first) + count <= size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MeshInputFile file;
    file.bytes.assign(data, data + size);
    auto* meshData = new krMeshData(nullptr, krString(u"Fuzz.KRM"), krString(), 2);
    for (const krMeshGeometry& geometry : meshData->geometries)
        for (const krMeshPrimitiveGroup& group : geometry.groups)
        {
            FUZZ_CHECK(group.bufferSet >= 0 && size_t(group.bufferSet) < meshData->bufferSets.size());
            const krMeshBufferSet& set = meshData->bufferSets[size_t(group.bufferSet)];
            FUZZ_CHECK(Inside(group.indexStart, group.indexCount, set.indexCount));
            FUZZ_CHECK(Inside(group.firstVertex, group.vertexCount, set.vertexCount));
            FUZZ_CHECK(group.material >= 0 &&
                       size_t(group.material) < std::max<size_t>(meshData->materials.size(), 1));
        }
    for (const krSubMeshDesc& desc : meshData->subMeshDescs)
        FUZZ_CHECK(desc.geometry >= 0 && size_t(desc.geometry) < meshData->geometries.size());

    krMesh mesh;
    mesh.BindStandardParams(meshData);
    FUZZ_CHECK(mesh.GetSubMeshCount() == int32_t(meshData->subMeshDescs.size()));
    const krMatrix34 world = krMatrix34::Identity;
    mesh.DrawInFrame(&world, 1, 0, 0, nullptr, 1);
    std::vector<krVertex> vertices;
    std::vector<int32_t> indices;
    mesh.GetGeometry(vertices, indices, krString());
    return 0;
}
