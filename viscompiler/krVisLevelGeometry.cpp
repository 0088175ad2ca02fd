/*
 * Copies each world vertex pool's positions and indices out of the device buffers once, at
 * construction. There is one Mesh per pool, in pool order, so a piece's pool index selects its
 * Mesh. View then hands out a borrowed triangle view of that copy for one draw entry, with the
 * indices already widened to 32 bits.
 */
#include "viscompiler/krVisLevelGeometry.h"

#include "engine/video/krVideoBuffers.h"
#include "game/world/objects/krWorldMesh.h"

#include <cstring>

namespace
{
constexpr uint8_t kPositionUsage = 0;
constexpr uint8_t kFloat3 = 2;
constexpr uint8_t kFloat4 = 3;

// The stream-0 position of three or four floats; null when there is none.
const krVertexElement* PositionElement(const std::vector<krVertexElement>& elements)
{
    for (const krVertexElement& element : elements)
        if (element.stream == 0 && element.usage == kPositionUsage && element.usageIndex == 0 &&
            (element.type == kFloat3 || element.type == kFloat4))
            return &element;
    return nullptr;
}
} // namespace

krVisLevelGeometry::krVisLevelGeometry(const std::vector<krWorldVertexPool>& pools)
{
    meshes_.reserve(pools.size());
    for (const krWorldVertexPool& pool : pools)
        meshes_.push_back(ReadBack(pool));
}

krVisLevelGeometry::Mesh krVisLevelGeometry::ReadBack(const krWorldVertexPool& source)
{
    Mesh mesh;
    const krVertexElement* position = PositionElement(source.elements);
    krVertexBuffer* vertices = source.vertexBuffer.get();
    krIndexBuffer* indices = source.indexBuffer.get();
    // A pool stays an empty Mesh when it lacks a position element or either buffer, when its
    // stride or count is not positive, or when three floats at the position offset would run past
    // the stride.
    if (!position || !vertices || !indices || vertices->Stride <= 0 || vertices->VertexCount <= 0 ||
        uint32_t(position->offset) + 12 > uint32_t(vertices->Stride))
        return mesh;
    const size_t bytes = size_t(vertices->Stride) * size_t(vertices->VertexCount);
    if (const void* data = vertices->Lock({0, vertices->VertexCount}, 0))
    {
        // Whole vertices are copied, stride times count bytes, so stride 32 and 1000 vertices copy
        // 32000 bytes. If the lock fails, vertices stays empty and View returns an empty view.
        mesh.vertices.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
        mesh.stride = uint32_t(vertices->Stride);
        mesh.positionOffset = position->offset;
        mesh.vertexCount = uint32_t(vertices->VertexCount);
    }
    vertices->Unlock();
    const void* data = indices->IndexCount > 0 ? indices->Lock({0, indices->IndexCount}, 0) : nullptr;
    if (data)
    {
        // 16-bit indices are widened, so every stored index is 32-bit whatever the buffer held.
        mesh.indices.resize(size_t(indices->IndexCount));
        for (size_t i = 0; i < mesh.indices.size(); ++i)
            mesh.indices[i] = indices->Is16Bit() ? static_cast<const uint16_t*>(data)[i]
                                                 : static_cast<const uint32_t*>(data)[i];
    }
    indices->Unlock();
    return mesh;
}

krVisMeshView krVisLevelGeometry::View(const krVisPiece& piece) const
{
    krVisMeshView view;
    if (piece.pool < 0 || size_t(piece.pool) >= meshes_.size() || !piece.entry) return view;
    const Mesh& mesh = meshes_[size_t(piece.pool)];
    const krWorldDrawEntry& entry = *piece.entry;
    const int64_t first = entry.startIndex, count = entry.indexCount, base = entry.baseVertex;
    // The bounds use 64-bit arithmetic, so a large startIndex plus indexCount cannot wrap.
    if (mesh.vertices.empty() || first < 0 || count < 0 || first + count > int64_t(mesh.indices.size()) ||
        base < 0 || base >= int64_t(mesh.vertexCount))
        return view;
    // Positions start at the base vertex, so the entry's indices count from it. With base 10,
    // stride 32 and offset 0 they start at byte 320 and leave 90 of 100 vertices, and
    // ForEachTriangle then drops any triangle that names vertex 90 or higher.
    view.positions = mesh.vertices.data() + mesh.positionOffset + size_t(base) * mesh.stride;
    view.stride = mesh.stride;
    view.vertexCount = mesh.vertexCount - uint32_t(base);
    view.indices = mesh.indices.data() + first;
    view.indices32 = true;
    view.indexCount = uint32_t(count);
    return view;
}
