/*
 * Turns level data into the bytes of a level file and keeps a record of where each count and index
 * lies inside those bytes. WriteLevel builds one Writer over a fresh LevelFile. Write then sends
 * every section, in a fixed order, into a memory stream. Each count, index, parent and texture
 * level size goes through Noted, which adds a Field holding the name, offset, kind and bound to
 * file_.fields just before the int32 is written. Bulk data such as texture levels, vertex and
 * index buffers, region vertices and triangle corners comes after every header, table by table in
 * the same order. Truncated and PatchInt32 take a copy of those bytes and return it shorter or
 * with one value changed.
 */
#include "tools/level/LevelWriter.h"

#include "engine/core/io/krMemoryStream.h"

#include <cstring>

namespace levelfile
{
namespace
{

// The count of indices the reader takes a region's triangles from: its own
// when that covers the triangles written (a remainder is allowed), else the
// triangles' own. A count that disagreed would shift every later region's
// collision data and misread all that follows it.
size_t RegionIndexCount(const krLevelWorldMesh& mesh)
{
    // Two triangles with indexCount 7 give 7 (7/3 is 2, so the remainder is allowed). With
    // indexCount 9 or -1 the result is 3*2 = 6.
    const size_t triangles = mesh.triangles.size();
    return mesh.indexCount >= 0 && size_t(mesh.indexCount) / 3 == triangles ? size_t(mesh.indexCount)
                                                                            : 3 * triangles;
}

// One Writer writes one file: out_ collects the bytes and file_ collects the fields as they are
// written.
class Writer
{
public:
    explicit Writer(LevelFile& file) : file_(file) {}

    void Write(const krLevelData& level);

private:
    // This is the offset of the next byte. Noted reads it before writing, so each Field's offset
    // points at the first byte of its own int32.
    size_t Tell() const { return size_t(out_.Tell()); }
    void Int32(int32_t value) { out_.WriteInt32(value); }
    void Float(float value) { out_.WriteFloat(value); }
    // Takes an int32_t but writes through WriteInt8, so flags such as inFile, track and enabled
    // take one byte each.
    void Byte(int32_t value) { out_.WriteInt8(value); }
    void Bytes(const void* bytes, size_t count) { out_.Write(bytes, int32_t(count)); }
    void Vector4(const krVertex& v)
    {
        Float(v.x);
        Float(v.y);
        Float(v.z);
        Float(v.w);
    }
    void Box(const krBox& box)
    {
        Vector4(box.center);
        Vector4(box.halfExtents);
    }
    void Matrix(const krMatrix34& matrix)
    {
        // Writes every float of m, one row after another.
        for (const auto& row : matrix.m)
            for (float value : row)
                Float(value);
    }
    void String(const krString& text) { out_.WriteString(text); }
    // The meaning of end depends on kind: 0 for counts and level sizes, the table size for
    // indices, and the node's own number for parents.
    void Noted(const std::string& name, FieldKind kind, int32_t value, int32_t end)
    {
        file_.fields.push_back({name, Tell(), kind, end});
        Int32(value);
    }
    void Count(const std::string& name, size_t count) { Noted(name, FieldKind::Count, int32_t(count), 0); }
    // The bound is the size of the table being indexed, so a valid index lies in [0, end).
    void Index(const std::string& name, int32_t index, size_t end)
    {
        Noted(name, FieldKind::Index, index, int32_t(end));
    }
    void Properties(const std::string& name, const krLevelProperties& properties)
    {
        Count(name + " properties", properties.size());
        for (const krLevelProperty& property : properties)
        {
            String(property.name);
            String(property.value);
        }
    }
    // Links can only point at nodes of the same net, so each link is noted as an Index bounded by
    // that net's node count.
    void Links(const std::string& name, const std::vector<int32_t>& links, size_t nodeCount)
    {
        Count(name + " links", links.size());
        for (size_t i = 0; i < links.size(); ++i)
            Index(name + " link " + std::to_string(i), links[i], nodeCount);
    }

    void Textures(const krLevelData& level);
    void Pools(const krLevelData& level);
    void Meshes(const krLevelData& level);
    void MeshNode(const krLevelData& level, const std::string& name, const krLevelMeshNode& node);
    void Nodes(const krLevelData& level);
    void Foliage(const krLevelData& level);
    void RawData(const krLevelData& level);
    void Graphs(const krLevelData& level);
    void CarNet(const std::string& name, const std::vector<krLevelCarNode>& net);

    LevelFile& file_;
    krMemoryWriteStream out_;
};

void Writer::Write(const krLevelData& level)
{
    // The four magic bytes go out with no terminator. For an empty level the magic, the 32-byte
    // world box and the twelve counts below add up to the 84 bytes of MinimalLevel.
    Bytes("KR2X", 4);
    Box(level.worldBox);
    Textures(level);
    Count("constant pool", level.constantPool.size());
    for (uint32_t word : level.constantPool)
        Int32(int32_t(word));
    Pools(level);
    Meshes(level);
    Nodes(level);
    Foliage(level);
    RawData(level);
    Graphs(level);
    // Copied only at the end; file_.fields was filled while writing.
    file_.bytes = out_.GetBytes();
}

void Writer::Textures(const krLevelData& level)
{
    Count("textures", level.textures.size());
    for (size_t t = 0; t < level.textures.size(); ++t)
    {
        const krLevelTexture& texture = level.textures[t];
        String(texture.name);
        Byte(texture.inFile);
        // A texture with inFile 0 is named only and has no descriptions. Its level bytes are still
        // written in RawData for each entry of levels.
        if (texture.inFile == 0) continue;
        Count("texture " + std::to_string(t) + " descriptions", texture.descs.size());
        for (const krLevelTextureDesc& description : texture.descs)
        {
            // The description struct goes out as its raw bytes in memory.
            Bytes(&description.desc, sizeof description.desc);
            Byte(description.addressU);
            Byte(description.addressV);
            Byte(description.addressW);
            Float(description.lod);
        }
    }
}

void Writer::Pools(const krLevelData& level)
{
    // The file calls the vertex pools "meshes" and the world meshes "regions", and the field names
    // use those words.
    Count("meshes", level.pools.size());
    for (size_t p = 0; p < level.pools.size(); ++p)
    {
        const krLevelVertexPool& pool = level.pools[p];
        const std::string name = "mesh " + std::to_string(p);
        Byte(pool.reserved);
        Count(name + " sub-meshes", pool.materials.size());
        for (const krLevelMaterial& material : pool.materials)
        {
            String(material.shader);
            Count(name + " texture bindings", material.textureBindings.size());
            for (const krLevelTextureBinding& binding : material.textureBindings)
            {
                Int32(binding.paramId);
                // A texture binding indexes the texture table. A data binding below indexes the
                // constant pool's words.
                Index(name + " texture binding", binding.texture, level.textures.size());
            }
            Count(name + " data bindings", material.dataBindings.size());
            for (const krLevelDataBinding& binding : material.dataBindings)
            {
                Int32(binding.paramId);
                Int32(binding.byteSize);
                Index(name + " pool index", binding.poolIndex, level.constantPool.size());
            }
        }
        Count(name + " vertex elements", pool.elements.size());
        for (const krVertexElement& element : pool.elements)
            Bytes(&element, sizeof element);
        Int32(pool.stride);
        // These counts come from vertexCount and indexCount, not from the vectors. RawData later
        // writes the vectors themselves.
        Count(name + " vertex count", size_t(pool.vertexCount));
        Count(name + " index count", size_t(pool.indexCount));
    }
}

void Writer::Meshes(const krLevelData& level)
{
    Count("regions", level.meshes.size());
    for (size_t m = 0; m < level.meshes.size(); ++m)
    {
        const krLevelWorldMesh& mesh = level.meshes[m];
        const std::string name = "region " + std::to_string(m);
        Count(name + " vertex count", mesh.vertices.size());
        // The vertex count is the real number of vertices. The index count is taken from
        // RegionIndexCount so that it agrees with the corners RawData writes.
        Count(name + " index count", RegionIndexCount(mesh));
        Box(mesh.box);
        // Nesting runs variants, then detail levels (cells), then mesh nodes, with a count before
        // each list.
        Count(name + " outer entries", mesh.variants.size());
        for (const krLevelVariant& variant : mesh.variants)
        {
            Count(name + " cells", variant.levels.size());
            for (const krLevelDetailLevel& cell : variant.levels)
            {
                Count(name + " objects", cell.nodes.size());
                for (const krLevelMeshNode& node : cell.nodes)
                    MeshNode(level, name, node);
            }
        }
    }
}

void Writer::MeshNode(const krLevelData& level, const std::string& name, const krLevelMeshNode& node)
{
    Box(node.box);
    Matrix(node.transform);
    String(node.name);
    Properties(name + " object", node.properties);
    // The number of entry lists is never written; only each list's own count is.
    for (const std::vector<krLevelDrawEntry>& list : node.entries)
    {
        Count(name + " instances", list.size());
        for (const krLevelDrawEntry& entry : list)
        {
            Index(name + " instance mesh", entry.pool, level.pools.size());
            // When the pool index is out of range the sub-mesh bound becomes 0, so any sub-mesh
            // index for it is recorded as out of range.
            const bool poolExists = entry.pool >= 0 && size_t(entry.pool) < level.pools.size();
            Index(name + " instance sub-mesh", entry.material,
                  poolExists ? level.pools[size_t(entry.pool)].materials.size() : 0);
            Int32(entry.vertexOffset);
            Int32(entry.firstIndex);
            Int32(entry.indexCount);
        }
    }
}

void Writer::Nodes(const krLevelData& level)
{
    Count("nodes", level.nodes.size());
    for (size_t n = 0; n < level.nodes.size(); ++n)
    {
        const krLevelNode& node = level.nodes[n];
        const std::string name = "node " + std::to_string(n);
        Properties(name, node.properties);
        Int32(node.classId);
        // Its end is the node's own index, which lets a check compare a parent against the child's
        // position (for example node 3 with parent 3 or 5).
        Noted(name + " parent", FieldKind::Parent, node.parent, int32_t(n));
        Matrix(node.transform);
        // A node's mesh field is an index into the regions, not into the vertex pools.
        Index(name + " region", node.mesh, level.meshes.size());
    }
}

void Writer::Foliage(const krLevelData& level)
{
    Count("foliage", level.foliage.size());
    for (const krLevelFoliage& foliage : level.foliage)
    {
        // Only width and height are noted. byteCount and the other header ints are plain, and the
        // map at the end is written with its vector's size, not byteCount.
        Count("foliage width", size_t(foliage.width));
        Count("foliage height", size_t(foliage.height));
        Int32(foliage.byteCount);
        Int32(int32_t(foliage.heightMask));
        Int32(foliage.heightLevels);
        Int32(foliage.bitsInUse);
        Vector4(foliage.offset);
        Vector4(foliage.size);
        Count("foliage layers", foliage.layers.size());
        for (const krLevelFoliageLayer& layer : foliage.layers)
        {
            Int32(layer.kind);
            Int32(int32_t(layer.mask));
            Int32(layer.shift);
            Count("foliage amounts", layer.amounts.size());
            for (int32_t amount : layer.amounts)
                Int32(amount);
            Int32(layer.seed);
            String(layer.shader);
            String(layer.texture);
            Count("foliage objects", layer.objects.size());
            // Objects go out as one raw block of structs, and indices as 16-bit values.
            Bytes(layer.objects.data(), layer.objects.size() * sizeof(krLevelFoliageObject));
            Count("foliage indices", layer.indices.size());
            for (int16_t index : layer.indices)
                out_.WriteInt16(index);
        }
        Bytes(foliage.map.data(), foliage.map.size());
    }
}

void Writer::RawData(const krLevelData& level)
{
    // Bulk data order: each texture level with a noted size, all pool vertices, all pool indices
    // (16-bit), then each region's vertices and triangle corners. Pool data has no size of its own
    // here; the header counts stand for it.
    for (size_t t = 0; t < level.textures.size(); ++t)
        for (const std::vector<uint8_t>& bytes : level.textures[t].levels)
        {
            Noted("texture " + std::to_string(t) + " level size", FieldKind::LevelSize, int32_t(bytes.size()),
                  0);
            Bytes(bytes.data(), bytes.size());
        }
    for (const krLevelVertexPool& pool : level.pools)
        Bytes(pool.vertices.data(), pool.vertices.size());
    for (const krLevelVertexPool& pool : level.pools)
        for (uint16_t index : pool.indices)
            out_.WriteInt16(index);
    for (size_t m = 0; m < level.meshes.size(); ++m)
    {
        const krLevelWorldMesh& mesh = level.meshes[m];
        for (const krVertex& vertex : mesh.vertices)
            Vector4(vertex);
        for (const std::array<int32_t, 3>& triangle : mesh.triangles)
            for (int32_t corner : triangle)
                Index("region " + std::to_string(m) + " triangle corner", corner, mesh.vertices.size());
    }
}

void Writer::CarNet(const std::string& name, const std::vector<krLevelCarNode>& net)
{
    Count(name, net.size());
    for (const krLevelCarNode& node : net)
    {
        // Every car net node is written the same way, so the AI and traffic nets differ only in
        // their field names.
        Int32(node.number);
        Vector4(node.position);
        Float(node.reserved);
        Byte(node.track);
        Byte(node.enabled);
        Links(name, node.links, net.size());
        Int32(node.value);
    }
}

void Writer::Graphs(const krLevelData& level)
{
    Count("road graph", level.roadGraph.size());
    for (const krLevelRoadNode& node : level.roadGraph)
    {
        Int32(node.reserved);
        Vector4(node.first);
        Vector4(node.second);
        // Road graph links are bounded by the road graph's own size.
        Links("road graph", node.links, level.roadGraph.size());
    }
    CarNet("AI car net", level.aiNet);
    CarNet("traffic car net", level.trafficNet);
    Count("markers", level.markers.size());
    for (const krLevelMarker& marker : level.markers)
    {
        String(marker.name);
        Vector4(marker.a);
        Vector4(marker.b);
    }
    Count("decoration net", level.decoNet.size());
    for (const krLevelDecoNode& node : level.decoNet)
    {
        Vector4(node.position);
        Float(node.speed);
        Links("decoration net", node.links, level.decoNet.size());
    }
    Count("decoration routes", level.routes.size());
    for (const krLevelRoute& route : level.routes)
    {
        // Route node numbers are written with plain Int32, so they do not appear in fields.
        Int32(route.letter);
        Count("route nodes", route.nodes.size());
        for (int32_t node : route.nodes)
            Int32(node);
    }
}

} // namespace

LevelFile WriteLevel(const krLevelData& level)
{
    LevelFile file;
    // The temporary Writer fills file through its reference before the return.
    Writer(file).Write(level);
    return file;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t count)
{
    // Asking for more bytes than exist returns the whole copy unchanged.
    bytes.resize(std::min(count, bytes.size()));
    return bytes;
}

std::vector<uint8_t> PatchInt32(std::vector<uint8_t> bytes, size_t offset, int32_t value)
{
    const uint32_t word = uint32_t(value);
    // Writes the low byte first: 0x01020304 at offset k gives 04 03 02 01. Bytes that would fall
    // past the end are dropped, so offset size-2 writes only the low two.
    for (size_t i = 0; i < 4 && offset + i < bytes.size(); ++i)
        bytes[offset + i] = uint8_t(word >> (8 * i));
    return bytes;
}

} // namespace levelfile
