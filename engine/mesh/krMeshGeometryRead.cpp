// Triangles of a mesh on the processor side, read back from the video buffers.
#include "engine/mesh/krMesh.h"
#include "engine/video/krVideoBuffers.h"

#include <algorithm>
#include <cstring>

namespace
{

constexpr int32_t kPositionBytes = 12;

// The newest equal point wins: neighbouring triangles were added last.
int32_t Weld(std::vector<krVertex>& vertices, const krVertex& p)
{
    // Comparison is exact on x, y and z only, so w plays no part in matching; a point with a NaN
    // coordinate never matches and is always appended. The search is linear in the number of
    // points collected so far.
    for (size_t i = vertices.size(); i-- > 0;)
        if (vertices[i].x == p.x && vertices[i].y == p.y && vertices[i].z == p.z) return int32_t(i);
    vertices.push_back(p);
    return int32_t(vertices.size() - 1);
}

class BatchReader
{
public:
    BatchReader(const krMeshBatch& batch, krVertexBuffer& vertices, krIndexBuffer& indices)
        : batch_(batch), vertices_(vertices), indices_(indices)
    {
    }

    // Whole triangles only: one with a corner outside the batch's vertex range
    // is left out, so the output stays in threes.
    void Append(const krMatrix34& local, std::vector<krVertex>& points, std::vector<int32_t>& out)
    {
        for (int32_t k = 0; k < batch_.indexCount; k += 3)
        {
            const int32_t corners = std::min(3, batch_.indexCount - k);
            krVertex triangle[3];
            bool inside = true;
            // The loop stops at the first corner whose index falls outside the batch's vertex
            // range, and the whole triangle is then skipped, so none of its corners reach points
            // or out.
            for (int32_t c = 0; c < corners && inside; ++c)
                inside = Position(int64_t(*indices_.Index(k + c)), triangle[c]);
            if (!inside) continue;
            for (int32_t c = 0; c < corners; ++c)
            {
                krVertex p = local.TransformPoint(triangle[c]);
                // Every stored point gets w of 0, whatever the transform leaves there.
                p.w = 0.0f;
                out.push_back(Weld(points, p));
            }
        }
    }

private:
    bool Position(int64_t index, krVertex& p)
    {
        // Indices are absolute vertex numbers; the offset into the locked range is taken first,
        // computed in 64 bits. For example, with firstVertex 100 and vertexCount 50, index 120
        // reads vertex 20, while 99 gives -1 and 150 gives 50, and both are rejected.
        const int64_t i = index - batch_.firstVertex;
        if (i < 0 || i >= batch_.vertexCount) return false;
        float xyz[3];
        // Only the first 12 bytes of the vertex are read, as three floats; GetGeometry has already
        // checked that the stride holds them.
        std::memcpy(xyz, vertices_.Vertex(int32_t(i)), sizeof(xyz));
        p = {xyz[0], xyz[1], xyz[2], 0.0f};
        return true;
    }

    const krMeshBatch& batch_;
    krVertexBuffer& vertices_;
    krIndexBuffer& indices_;
};

} // namespace

void krMesh::GetGeometry(std::vector<krVertex>& vertices, std::vector<int32_t>& indices,
                         const krString& name) const
{
    // Without data the outputs are left as they are. Results are appended, never cleared, so they
    // build up across sub-meshes and calls.
    if (!data_) return;
    for (const krSubMesh& sub : subMeshes_)
    {
        // An empty name selects every sub-mesh.
        if (!name.IsEmpty() && !sub.name.Equals(name)) continue;
        const krMatrix34 local = sub.LocalMatrix();
        for (const krMeshBatch& batch : sub.batches)
        {
            const krMeshBufferSet& set = data_->bufferSets[size_t(batch.bufferSet)];
            krIndexBuffer* indexBuffer = set.indexBuffer.get();
            // Positions are read from the first vertex stream only.
            krVertexBuffer* vertexBuffer = set.vertexBuffers.empty() ? nullptr : set.vertexBuffers[0].get();
            // A position is three floats of every vertex.
            if (!indexBuffer || !vertexBuffer || vertexBuffer->Stride < kPositionBytes) continue;
            // Each lock is released only if it succeeded, vertices before indices. If either lock
            // fails, the batch adds nothing.
            const bool indicesLocked = indexBuffer->Lock({batch.indexStart, batch.indexCount}, krLockRead);
            const bool verticesLocked =
                vertexBuffer->Lock({batch.firstVertex, batch.vertexCount}, krLockRead);
            if (indicesLocked && verticesLocked)
                BatchReader(batch, *vertexBuffer, *indexBuffer).Append(local, vertices, indices);
            if (verticesLocked) vertexBuffer->Unlock();
            if (indicesLocked) indexBuffer->Unlock();
        }
    }
}
