// The render and collision sections: textures, constant pool, vertex pools,
// regions, nodes and the raw blocks that fill them.
#include "game/level/krLevelRules.h"
#include "game/level/krLevelSectionReader.h"

#include <cstring>

namespace
{

// The fewest bytes a record of each kind takes, for counts against the bytes left.
constexpr int64_t kTextureBytes = 5;       // name count, flag
// Seven int32 fields (28 bytes), 4 flag bytes, 3 address bytes and a 4-byte float make 39.
constexpr int64_t kDescriptionBytes = 39;  // description, three address codes, detail value
// One reserved byte, two 4-byte counts and three int32 fields: 1 + 8 + 12 = 21.
constexpr int64_t kPoolBytes = 21;         // reserved, material, element, stride, vertex, index counts
constexpr int64_t kMaterialBytes = 12;     // shader name count, two binding counts
// Two 4-byte counts, a 32-byte box (two 16-byte vectors) and a 4-byte variant count make 44.
constexpr int64_t kMeshBytes = 44;         // vertex and index counts, box, variant count
// A 32-byte box, a 48-byte matrix of twelve floats and four 4-byte counts make 96.
constexpr int64_t kMeshNodeBytes = 96;     // box, matrix, name count, property and two entry counts
// Pool, material, vertex offset, first index and index count, each 4 bytes.
constexpr int64_t kDrawEntryBytes = 20;
// Four 4-byte fields and a 48-byte matrix: 4 + 4 + 4 + 48 + 4 = 64.
constexpr int64_t kNodeBytes = 64;         // property count, class, parent, matrix, mesh
constexpr int64_t kCollisionVertexBytes = 16;
constexpr int64_t kTriangleBytes = 12;

} // namespace

void krLevelSectionReader::ReadTextures()
{
    if (!Begin("textures")) return;
    data_.textures.resize(size_t(in_.Count(kTextureBytes)));
    for (krLevelTexture& texture : data_.textures)
    {
        if (!in_.Ok()) return;
        ReadTexture(texture);
    }
}

void krLevelSectionReader::ReadTexture(krLevelTexture& texture)
{
    texture.name = in_.String();
    texture.inFile = in_.Byte();
    // A texture not flagged as in the file has only a name and the flag; no descriptions follow.
    if (texture.inFile == 0) return;
    texture.descs.resize(size_t(in_.Count(kDescriptionBytes)));
    for (krLevelTextureDesc& description : texture.descs)
    {
        // A description whose level count is negative is reported at its first byte.
        const int32_t at = in_.Tell();
        krTextureDesc& desc = description.desc;
        desc.Format = in_.Int32();
        desc.Kind = in_.Int32();
        desc.Width = in_.Int32();
        desc.Height = in_.Int32();
        desc.AllocWidth = in_.Int32();
        desc.AllocHeight = in_.Int32();
        desc.Levels = in_.Int32();
        desc.Dynamic = in_.Byte();
        desc.RenderTarget = in_.Byte();
        desc.AutoMipmaps = in_.Byte();
        desc.Reserved = in_.Byte();
        description.addressU = in_.Int8();
        description.addressV = in_.Int8();
        description.addressW = in_.Int8();
        description.lod = in_.Float();
        // The pixel data that follows later is laid out by this description.
        if (krLevelTextureCarriesPixels(texture) && krLevelTextureLevelCount(desc) < 0) in_.FailAt(at);
    }
}

void krLevelSectionReader::ReadConstantPool()
{
    if (!Begin("constant pool")) return;
    data_.constantPool.resize(size_t(in_.Count(4)));
    for (uint32_t& word : data_.constantPool)
        word = uint32_t(in_.Int32());
}

void krLevelSectionReader::ReadPools()
{
    // Reported under the name meshes, though it reads the vertex pools.
    if (!Begin("meshes")) return;
    data_.pools.resize(size_t(in_.Count(kPoolBytes)));
    // One counter per pool per material, zeroed once the pool's materials are known. ReadDrawEntry
    // uses them to number entries in read order.
    entryCounts_.resize(data_.pools.size());
    for (size_t p = 0; p < data_.pools.size() && in_.Ok(); ++p)
    {
        krLevelVertexPool& pool = data_.pools[p];
        pool.reserved = in_.Byte();
        pool.materials.resize(size_t(in_.Count(kMaterialBytes)));
        for (krLevelMaterial& material : pool.materials)
            ReadMaterial(material);
        entryCounts_[p].assign(pool.materials.size(), 0);
        pool.elements.resize(size_t(in_.Count(8)));
        for (krVertexElement& element : pool.elements)
        {
            element.stream = in_.UInt16();
            element.offset = in_.UInt16();
            element.type = in_.Byte();
            element.method = in_.Byte();
            element.usage = in_.Byte();
            element.usageIndex = in_.Byte();
        }
        // A failure points at the stride. Stride 0 passes only without vertices, because
        // ReadVertexData sizes the buffer as stride times vertex count.
        const int32_t at = in_.Tell();
        pool.stride = in_.Int32();
        pool.vertexCount = in_.Int32();
        pool.indexCount = in_.Int32();
        // The buffer bytes come in their own sections; these only have to make sense.
        if (pool.stride < 0 || pool.vertexCount < 0 || pool.indexCount < 0 ||
            (pool.vertexCount > 0 && pool.stride == 0))
            in_.FailAt(at);
    }
}

void krLevelSectionReader::ReadMaterial(krLevelMaterial& material)
{
    const int32_t textures = int32_t(data_.textures.size());
    // The constant pool is measured here in bytes, while a data binding's poolIndex counts 4-byte
    // words.
    const int64_t poolBytes = int64_t(data_.constantPool.size()) * 4;
    material.shader = in_.String();
    material.textureBindings.resize(size_t(in_.Count(8)));
    for (krLevelTextureBinding& binding : material.textureBindings)
    {
        binding.paramId = in_.Int32();
        // Textures come earlier in the file, so this table is already complete.
        binding.texture = Index(0, textures);
    }
    material.dataBindings.resize(size_t(in_.Count(12)));
    for (krLevelDataBinding& binding : material.dataBindings)
    {
        const int32_t at = in_.Tell();
        binding.paramId = in_.Int32();
        binding.byteSize = in_.Int32();
        binding.poolIndex = in_.Int32();
        // The byte range from poolIndex*4 up to poolIndex*4 + byteSize must lie inside the pool,
        // computed in 64 bits so it cannot wrap. With 10 words (40 bytes), index 9 and size 4 end
        // at 40 and pass, while size 8 ends at 44 and fails. An empty pool rejects every data
        // binding, even one of size 0.
        if (binding.byteSize < 0 || binding.poolIndex < 0 || int64_t(binding.poolIndex) * 4 >= poolBytes ||
            int64_t(binding.poolIndex) * 4 + binding.byteSize > poolBytes)
            in_.FailAt(at);
    }
}

void krLevelSectionReader::ReadMeshes()
{
    if (!Begin("regions")) return;
    data_.meshes.resize(size_t(in_.Count(kMeshBytes)));
    for (krLevelWorldMesh& mesh : data_.meshes)
    {
        if (!in_.Ok()) return;
        // The collision data comes later; counts it could not hold fail now.
        const int32_t vertexCount = in_.Count(kCollisionVertexBytes);
        const int32_t at = in_.Tell();
        mesh.indexCount = in_.Int32();
        // Each triangle is three 4-byte indices (12 bytes), and a remainder of 1 or 2 indices is
        // dropped: 7 indices give 2 triangles.
        if (mesh.indexCount < 0 || int64_t(mesh.indexCount / 3) * kTriangleBytes > in_.BytesLeft()) in_.FailAt(at);
        if (!in_.Ok()) return;
        // Only the sizes are fixed here; ReadCollisionData fills both lists from its later
        // section.
        mesh.vertices.resize(size_t(vertexCount));
        mesh.triangles.resize(size_t(mesh.indexCount / 3));
        mesh.box = Box();
        mesh.variants.resize(size_t(in_.Count(4)));
        for (krLevelVariant& variant : mesh.variants)
        {
            variant.levels.resize(size_t(in_.Count(4)));
            for (krLevelDetailLevel& level : variant.levels)
            {
                level.nodes.resize(size_t(in_.Count(kMeshNodeBytes)));
                for (krLevelMeshNode& node : level.nodes)
                {
                    if (!in_.Ok()) return;
                    ReadMeshNode(node);
                }
            }
        }
    }
}

void krLevelSectionReader::ReadMeshNode(krLevelMeshNode& node)
{
    node.box = Box();
    node.transform = Matrix();
    node.name = in_.String();
    node.properties = Properties();
    for (std::vector<krLevelDrawEntry>& list : node.entries)
    {
        list.resize(size_t(in_.Count(kDrawEntryBytes)));
        for (krLevelDrawEntry& entry : list)
            ReadDrawEntry(entry);
    }
}

void krLevelSectionReader::ReadDrawEntry(krLevelDrawEntry& entry)
{
    // The pool index must be valid before the pool is looked up, hence the early return.
    entry.pool = Index(0, int32_t(data_.pools.size()));
    if (!in_.Ok()) return;
    const krLevelVertexPool& pool = data_.pools[size_t(entry.pool)];
    entry.material = Index(0, int32_t(pool.materials.size()));
    const int32_t at = in_.Tell();
    entry.vertexOffset = in_.Int32();
    entry.firstIndex = in_.Int32();
    entry.indexCount = in_.Int32();
    // A vertex offset equal to the pool's vertex count passes. The index range is summed in 64
    // bits so that two large values cannot wrap past the check.
    if (entry.vertexOffset < 0 || entry.vertexOffset > pool.vertexCount || entry.firstIndex < 0 ||
        entry.indexCount < 0 || int64_t(entry.firstIndex) + entry.indexCount > pool.indexCount)
        in_.FailAt(at);
    if (!in_.Ok()) return;
    // The position counts the entries of the same pool and material that came before this one
    // anywhere in the file: the third entry using pool 1, material 0 gets 2.
    int32_t& registered = entryCounts_[size_t(entry.pool)][size_t(entry.material)];
    entry.position = registered++;
}

void krLevelSectionReader::ReadNodes()
{
    if (!Begin("nodes")) return;
    data_.nodes.resize(size_t(in_.Count(kNodeBytes)));
    // Each node interns at most one matrix, so this reservation covers every Intern in the loop.
    matrices_.Reserve(data_.nodes.size());
    for (size_t i = 0; i < data_.nodes.size() && in_.Ok(); ++i)
    {
        krLevelNode& node = data_.nodes[i];
        node.properties = Properties();
        node.classId = in_.Int32();
        // A parent is either -1 or an earlier node, so every parent precedes its children and no
        // chain of parents loops.
        node.parent = Index(-1, int32_t(i));
        node.transform = Matrix();
        node.mesh = Index(0, int32_t(data_.meshes.size()));
        // Interned only while the stream is good, so a failed node adds nothing to the table.
        if (in_.Ok()) node.matrixIndex = matrices_.Intern(node.transform);
    }
}

void krLevelSectionReader::ReadTextureData()
{
    if (!Begin("texture data")) return;
    for (krLevelTexture& texture : data_.textures)
    {
        // A carrying texture whose level count was negative already failed the stream in
        // ReadTexture, and then this section never begins, so the count used here is not negative.
        if (!krLevelTextureCarriesPixels(texture)) continue;
        const krTextureDesc& desc = texture.descs[0].desc;
        texture.levels.resize(size_t(krLevelTextureLevelCount(desc)));
        for (size_t level = 0; level < texture.levels.size(); ++level)
        {
            const int32_t at = in_.Tell();
            const int32_t size = in_.Int32();
            // The stored size must equal what the format and the halved size give, and it must fit
            // in the bytes left.
            if (size != krLevelTextureLevelBytes(desc, int32_t(level)) || size > in_.BytesLeft()) in_.FailAt(at);
            if (!in_.Ok()) return;
            texture.levels[level].resize(size_t(size));
            // A zero-byte level reads nothing.
            if (size > 0) in_.Bytes(texture.levels[level].data(), size);
        }
    }
}

void krLevelSectionReader::ReadVertexData()
{
    if (!Begin("vertex data")) return;
    for (krLevelVertexPool& pool : data_.pools)
    {
        // Computed in 64 bits, since the product of two int32 values can exceed 32 bits.
        const int64_t bytes = int64_t(pool.stride) * pool.vertexCount;
        // Pools without vertices have no bytes in this section.
        if (bytes == 0) continue;
        if (bytes > in_.BytesLeft()) in_.FailAt(in_.Tell());
        if (!in_.Ok()) return;
        pool.vertices.resize(size_t(bytes));
        in_.Bytes(pool.vertices.data(), bytes);
    }
}

void krLevelSectionReader::ReadIndexData()
{
    if (!Begin("index data")) return;
    for (krLevelVertexPool& pool : data_.pools)
    {
        // Indices are 16-bit, so each takes 2 bytes.
        const int64_t bytes = int64_t(pool.indexCount) * 2;
        if (bytes == 0) continue;
        if (bytes > in_.BytesLeft()) in_.FailAt(in_.Tell());
        if (!in_.Ok()) return;
        pool.indices.resize(size_t(pool.indexCount));
        for (uint16_t& index : pool.indices)
            index = in_.UInt16();
    }
}

void krLevelSectionReader::ReadCollisionData()
{
    if (!Begin("collision data")) return;
    for (krLevelWorldMesh& mesh : data_.meshes)
    {
        const int64_t bytes = int64_t(mesh.vertices.size()) * kCollisionVertexBytes +
                              int64_t(mesh.triangles.size()) * kTriangleBytes;
        // The whole mesh is checked against the bytes left before any of it is read: 10 vertices
        // and 4 triangles need 160 + 48 = 208 bytes.
        if (bytes > in_.BytesLeft()) in_.FailAt(in_.Tell());
        if (!in_.Ok()) return;
        for (krVertex& vertex : mesh.vertices)
            vertex = in_.Vector4();
        const int32_t vertexCount = int32_t(mesh.vertices.size());
        for (std::array<int32_t, 3>& triangle : mesh.triangles)
            for (int32_t& corner : triangle)
                corner = Index(0, vertexCount);
    }
}
