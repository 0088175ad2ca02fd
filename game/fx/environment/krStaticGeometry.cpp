#include "game/fx/environment/krStaticGeometry.h"

#include "engine/video/krVideo.h"
#include "engine/video/krVideoBuffers.h"

#include <cstring>

std::unique_ptr<krVertexBuffer> krCreateStaticVertices(krVideo& video, int32_t stride,
                                                       std::span<const float> vertices)
{
    const int32_t count = int32_t(vertices.size_bytes() / size_t(stride));
    std::unique_ptr<krVertexBuffer> buffer(video.CreateVertexBuffer(stride, count, false, true));
    if (!buffer) return nullptr;
    if (void* bytes = buffer->Lock({0, count}, 0)) std::memcpy(bytes, vertices.data(), vertices.size_bytes());
    buffer->Unlock();
    return buffer;
}

std::unique_ptr<krIndexBuffer> krCreateStaticIndices(krVideo& video, int32_t vertexCount,
                                                     std::span<const uint16_t> indices)
{
    const int32_t count = int32_t(indices.size());
    std::unique_ptr<krIndexBuffer> buffer(video.CreateIndexBuffer(count, vertexCount, false, true));
    if (!buffer) return nullptr;
    if (buffer->Lock({0, count}, 0))
        for (int32_t i = 0; i < count; ++i)
            if (uint32_t* index = buffer->Index(i)) *index = indices[size_t(i)];
    buffer->Unlock();
    return buffer;
}
