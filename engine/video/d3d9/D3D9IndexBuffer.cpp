/*
 * Index buffers wrap a device buffer store sized from the index count and the element size of 2 or
 * 4 bytes. Lock turns an index range into a byte range and keeps the mapped pointer, and Unlock
 * releases the store only when a lock produced one. The 16-bit kind hands callers one 32-bit
 * staging slot through Index. It copies the slot's low half into mapped memory when another index
 * is asked for or at Unlock, so the last value written reaches the buffer only at Unlock.
 */
#include "engine/video/d3d9/D3D9IndexBuffer.h"

#include "engine/video/d3d9/D3D9Video.h"

#include <algorithm>
#include <cstring>

// A negative count gives a zero-byte store; for example, 100 16-bit indices give 200 bytes.
D3D9IndexBuffer::D3D9IndexBuffer(D3D9Video* video, int32_t indexCount, uint32_t usage, gfx::Pool pool,
                                 bool sixteenBit)
    : Store(video, uint64_t(std::max(indexCount, 0)) * (sixteenBit ? 2u : 4u), usage, pool,
            sixteenBit ? gfx::Format::Index16 : gfx::Format::Index32, "IndexBuffer"),
      elementSize_(sixteenBit ? 2u : 4u)
{
    IndexCount = indexCount;
}

D3D9IndexBuffer::~D3D9IndexBuffer()
{
    if (Store.Video) Store.Video->UnregisterIndexBuffer(this);
}

void D3D9IndexBuffer::RecreateDeviceObject()
{
    Store.Create();
    LockPointer = nullptr;
    IndexOffset = 0;
}

void* D3D9IndexBuffer::Lock(krRange range, int32_t flags)
{
    OnLock(flags);
    // OnLock has already recorded the flags; a negative range maps nothing, so Unlock later skips
    // the store.
    if (range.first < 0 || range.count < 0) return LockPointer = nullptr;
    // Indices become bytes: first 10 and count 5 on a 32-bit buffer lock 20 bytes from byte 40.
    LockPointer =
        Store.Lock(uint64_t(range.first) * elementSize_, uint64_t(range.count) * elementSize_, flags);
    return LockPointer;
}

void D3D9IndexBuffer::Unlock()
{
    // The hook runs before the store unlocks, so a staged 16-bit value is written while memory is
    // still mapped.
    OnUnlock();
    if (LockPointer == nullptr) return;
    Store.Unlock();
    LockPointer = nullptr;
}

D3D9IndexBuffer16::D3D9IndexBuffer16(D3D9Video* video, int32_t indexCount, uint32_t usage, gfx::Pool pool)
    : D3D9IndexBuffer(video, indexCount, usage, pool, true)
{
    // Here rather than in the base constructor, so this class's override, which clears the staging
    // slot, is the one that runs.
    RecreateDeviceObject();
}

void D3D9IndexBuffer16::RecreateDeviceObject()
{
    D3D9IndexBuffer::RecreateDeviceObject();
    StagedPosition = -1;
}

void D3D9IndexBuffer16::WriteBackStaged()
{
    if (StagedPosition < 0 || LockPointer == nullptr) return;
    // Only the low half survives: a staged 70000 is written as 4464.
    const uint16_t low = uint16_t(StagedValue);
    std::memcpy(LockPointer + size_t(StagedPosition) * 2, &low, 2);
}

uint32_t* D3D9IndexBuffer16::Index(int32_t i)
{
    WriteBackStaged();
    StagedPosition = i;
    // The slot is filled from memory only under a read lock; otherwise it keeps its last value.
    if ((LockFlags & krLockRead) && LockPointer)
    {
        uint16_t value = 0;
        std::memcpy(&value, LockPointer + size_t(i) * 2, 2);
        StagedValue = value;
    }
    return &StagedValue;
}

void D3D9IndexBuffer16::OnUnlock()
{
    WriteBackStaged();
    // Forgets the position so a later lock does not write the old value again.
    StagedPosition = -1;
}

D3D9IndexBuffer32::D3D9IndexBuffer32(D3D9Video* video, int32_t indexCount, uint32_t usage, gfx::Pool pool)
    : D3D9IndexBuffer(video, indexCount, usage, pool, false)
{
    RecreateDeviceObject();
}
