/*
 * Vertex buffers size their store as stride times count and make it in the constructor. Locks turn
 * vertex ranges into byte ranges and keep the mapped pointer. SetFirstVertex sends the instance
 * streams again while the buffer is bound, and SetFrequency encodes a mode and count into the
 * stream-frequency word.
 */
#include "engine/video/d3d9/D3D9VertexBuffer.h"

#include "engine/video/d3d9/D3D9Video.h"

#include <algorithm>

namespace
{

// High bits ORed onto a count to mark the frequency word as indexed data or instance data.
constexpr uint32_t kIndexedData = 0x40000000;
constexpr uint32_t kInstanceData = 0x80000000;

} // namespace

D3D9VertexBuffer::D3D9VertexBuffer(D3D9Video* video, int32_t stride, int32_t count, uint32_t usage,
                                   gfx::Pool pool)
    : Store(video, uint64_t(std::max(stride, 0)) * uint64_t(std::max(count, 0)), usage, pool,
            gfx::Format::Unknown, "VertexBuffer")
{
    Stride = stride;
    VertexCount = count;
    RecreateDeviceObject();
}

D3D9VertexBuffer::~D3D9VertexBuffer()
{
    if (Store.Video)
    {
        // Only its own stream: instance streams above it stay bound.
        Store.Video->UnbindStream(this);
        Store.Video->UnregisterVertexBuffer(this);
    }
}

void D3D9VertexBuffer::RecreateDeviceObject()
{
    Store.Create();
    // The new store holds no mapping, and data starts at vertex 0 again.
    LockPointer = nullptr;
    FirstVertex = 0;
}

void* D3D9VertexBuffer::Lock(krRange range, int32_t flags)
{
    if (range.first < 0 || range.count < 0) return LockPointer = nullptr;
    // Vertices become bytes: first 10 at stride 32 starts at byte 320.
    LockPointer =
        Store.Lock(uint64_t(range.first) * uint64_t(Stride), uint64_t(range.count) * uint64_t(Stride), flags);
    return LockPointer;
}

void D3D9VertexBuffer::Unlock()
{
    if (LockPointer == nullptr) return;
    Store.Unlock();
    LockPointer = nullptr;
}

void D3D9VertexBuffer::SetFirstVertex(int32_t n)
{
    FirstVertex = n;
    // Only a bound buffer is sent again, so the new start takes effect at once.
    if (BoundStream >= 0 && Store.Video) Store.Video->SetInstanceStreams(BoundStream, this);
}

void D3D9VertexBuffer::SetFrequency(int32_t mode, int32_t n)
{
    // Mode 0 gives 1; mode 1 with n 4 gives 0x40000004; mode 2 sets the instance bit instead;
    // other modes leave the word unchanged.
    switch (mode)
    {
    case 0:
        Frequency = 1;
        break;
    case 1:
        Frequency = uint32_t(n) | kIndexedData;
        break;
    case 2:
        Frequency = uint32_t(n) | kInstanceData;
        break;
    default:
        break;
    }
}
