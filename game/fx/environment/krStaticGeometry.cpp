/*
 * Supplies a quad index builder and static buffers. Create copies CPU vertex and index data into
 * device buffers and builds the vertex format; Bind sets the stream, the index buffer and the
 * format; Draw issues a single indexed triangle-list draw over everything. Create must run before
 * Bind and Draw, and IsReady reports whether both buffers exist.
 */
#include "game/fx/environment/krStaticGeometry.h"

#include "engine/video/krVideo.h"
#include "engine/video/krVideoBuffers.h"

#include <cstring>

// For example, 2 quads with corners {0,1,2,0,2,3} give 0,1,2,0,2,3,4,5,6,4,6,7. The 16-bit indices
// allow at most 16384 quads.
std::vector<uint16_t> krQuadIndices(int32_t quads, const std::array<uint16_t, 6>& corners)
{
    std::vector<uint16_t> indices;
    indices.reserve(size_t(quads) * corners.size());
    for (int32_t quad = 0; quad < quads; ++quad)
        for (const uint16_t corner : corners)
            indices.push_back(uint16_t(4 * quad + corner));
    return indices;
}

void krStaticGeometry::Create(krVideo& video, int32_t stride, std::span<const float> vertexData,
                              std::span<const uint16_t> indexData,
                              const std::vector<krVertexElement>& elements)
{
    // The byte count divided by the stride: for the rain, 65536 × 6 × 4 bytes / 24 = 65536
    // vertices.
    vertexCount = int32_t(vertexData.size_bytes() / size_t(stride));
    indexCount = int32_t(indexData.size());
    vertices.reset(video.CreateVertexBuffer(stride, vertexCount, false, true));
    if (vertices)
    {
        // The data is copied only when the lock succeeds, but the buffer is unlocked either way.
        if (void* bytes = vertices->Lock({0, vertexCount}, 0))
            std::memcpy(bytes, vertexData.data(), vertexData.size_bytes());
        vertices->Unlock();
    }
    indices.reset(video.CreateIndexBuffer(indexCount, vertexCount, false, true));
    if (indices)
    {
        // Each index is written separately through the buffer's own 32-bit slot pointer, skipping
        // any slot that comes back null.
        if (indices->Lock({0, indexCount}, 0))
            for (int32_t i = 0; i < indexCount; ++i)
                if (uint32_t* index = indices->Index(i)) *index = indexData[size_t(i)];
        indices->Unlock();
    }
    // The format is created even when a buffer failed; IsReady checks only the buffers.
    format.reset(video.CreateVertexFormat(elements));
}

void krStaticGeometry::Bind(krVideo& video) const
{
    video.SetInstanceStreams(0, vertices.get());
    video.SetInstanceStreams(1, nullptr);
    video.SetIndexBuffer(indices.get());
    video.SetVertexFormat(format.get());
}

void krStaticGeometry::Draw(krVideo& video) const
{
    video.DrawIndexedRange({0, indexCount}, {0, vertexCount}, krTriangleList);
}
