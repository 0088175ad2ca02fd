#pragma once
// The graphics-layer buffer behind a vertex or an index buffer: made with one
// retry after the managed resources are evicted, released and made again
// around a device reset, moved into new storage when its usage or pool
// changes, and locked by the engine's lock flags.
#include "engine/video/krVideoBuffers.h"
#include "platform/gfx/Buffers.h"

#include <cstdint>
#include <limits>

class D3D9Video;

template <class Buffer> class D3D9DeviceBuffer
{
public:
    // failure: the console line when the storage cannot be made ("VertexBuffer"
    // or "IndexBuffer" follows "Failed creating" and "Failed cloning").
    D3D9DeviceBuffer(D3D9Video* video, uint64_t length, uint32_t usage, gfx::Pool pool, gfx::Format format,
                     const char* kindName);

    // Makes the storage from the stored fields; none when the device refuses twice.
    void Create();
    void Release();
    // New storage of the current usage and pool with the same bytes; a refused
    // one keeps the old storage.
    void Clone();
    // byte range; null when nothing could be locked. flags: krLockFlags.
    uint8_t* Lock(uint64_t offset, uint64_t size, int32_t flags);
    void Unlock();

    D3D9Video* Video;
    gfx::Ref<Buffer> Storage;
    uint64_t Length;
    uint32_t Usage;
    gfx::Pool Pool;

private:
    gfx::Result Make(gfx::Ref<Buffer>& out);
    gfx::Format format_;
    const char* kindName_;
};

// Inline: every sprite and every streamed batch locks and unlocks twice.
template <class Buffer>
inline uint8_t* D3D9DeviceBuffer<Buffer>::Lock(uint64_t offset, uint64_t size, int32_t flags)
{
    if (!Storage || offset > std::numeric_limits<uint32_t>::max() ||
        size > std::numeric_limits<uint32_t>::max())
        return nullptr;
    uint32_t lockFlags = 0;
    if (flags & krLockDiscard)
        lockFlags = gfx::LockFlags::Discard;
    else if (flags & krLockNoOverwrite)
        lockFlags = gfx::LockFlags::NoOverwrite;
    void* data = nullptr;
    if (gfx::Failed(Storage->Lock(uint32_t(offset), uint32_t(size), &data, lockFlags))) return nullptr;
    return static_cast<uint8_t*>(data);
}

template <class Buffer> inline void D3D9DeviceBuffer<Buffer>::Unlock()
{
    if (Storage) Storage->Unlock();
}

extern template class D3D9DeviceBuffer<gfx::VertexBuffer>;
extern template class D3D9DeviceBuffer<gfx::IndexBuffer>;
