/*
 * Makes, releases and copies the graphics-layer storage of a vertex or index buffer. Make is the
 * one place that calls the device, and Create and Clone both go through it. Create tries twice,
 * evicting managed resources between the tries. Clone builds new storage from the current Usage
 * and Pool and copies the old bytes into it.
 */
#include "engine/video/d3d9/D3D9DeviceBuffer.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoBuffers.h"

#include <cstring>
#include <limits>
#include <type_traits>

template <class Buffer>
D3D9DeviceBuffer<Buffer>::D3D9DeviceBuffer(D3D9Video* video, uint64_t length, uint32_t usage, gfx::Pool pool,
                                           gfx::Format format, const char* kindName)
    : Video(video), Length(length), Usage(usage), Pool(pool), format_(format), kindName_(kindName)
{
}

template <class Buffer> gfx::Result D3D9DeviceBuffer<Buffer>::Make(gfx::Ref<Buffer>& out)
{
    gfx::Device* device = Video ? Video->GetDevice() : nullptr;
    // Sizes the graphics layer cannot take are refused like any other.
    if (device == nullptr || Length == 0 || Length > std::numeric_limits<uint32_t>::max())
        return gfx::Result::InvalidCall;
    // Chosen at compile time; only index buffers take the format.
    if constexpr (std::is_same_v<Buffer, gfx::VertexBuffer>)
        return device->CreateVertexBuffer(uint32_t(Length), Usage, Pool, out);
    else
        return device->CreateIndexBuffer(uint32_t(Length), Usage, format_, Pool, out);
}

template <class Buffer> void D3D9DeviceBuffer<Buffer>::Create()
{
    Storage.Reset();
    if (gfx::Succeeded(Make(Storage))) return;
    // Eviction frees managed memory, so the second try can succeed where the first did not.
    if (gfx::Device* device = Video ? Video->GetDevice() : nullptr) device->EvictManagedResources();
    if (gfx::Succeeded(Make(Storage))) return;
    Storage.Reset();
    // After two refusals Storage stays null, and Lock then returns null.
    krConsoleHub::Printf("Failed creating %S", kindName_);
}

template <class Buffer> void D3D9DeviceBuffer<Buffer>::Release()
{
    Storage.Reset();
}

// Usage and Pool may have changed since the storage was made; the copy takes their current values.
template <class Buffer> void D3D9DeviceBuffer<Buffer>::Clone()
{
    gfx::Ref<Buffer> copy;
    if (!Storage || gfx::Failed(Make(copy)))
    {
        krConsoleHub::Printf("Failed cloning %S", kindName_);
        return;
    }
    void* from = nullptr;
    void* to = nullptr;
    // Both buffers are locked at offset 0, and Storage->Length() bytes are copied from the old one
    // into the new one.
    if (gfx::Succeeded(Storage->Lock(0, 0, &from, 0)))
    {
        if (gfx::Succeeded(copy->Lock(0, 0, &to, 0)))
        {
            std::memcpy(to, from, Storage->Length());
            copy->Unlock();
        }
        Storage->Unlock();
    }
    Storage = copy;
}

// Explicit instantiation for the two buffer kinds, which the extern declarations in the header
// rely on.
template class D3D9DeviceBuffer<gfx::VertexBuffer>;
template class D3D9DeviceBuffer<gfx::IndexBuffer>;
