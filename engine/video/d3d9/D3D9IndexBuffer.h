#pragma once
// Index buffers of the device, with 16-bit or 32-bit indices. Callers read and
// write 32-bit values through Index whatever the size: a 16-bit buffer stages
// one value and writes its low 16 bits back when the next is asked for or the
// buffer is unlocked. A default-pool buffer is released and made again around
// every reset, when its contents are gone and its index offset is 0.
#include "engine/video/d3d9/D3D9DeviceBuffer.h"
#include "engine/video/krVideoBuffers.h"

class D3D9IndexBuffer : public krIndexBuffer
{
public:
    // Leaves the device's list.
    ~D3D9IndexBuffer() override;

    bool IsLocked() const override { return LockPointer != nullptr; }
    void* Lock(krRange range, int32_t flags) override;
    void Unlock() override;
    void SetIndexOffset(int32_t n) override { IndexOffset = n; }
    void ReleaseDeviceObject() override { Store.Release(); }
    void RecreateDeviceObject() override;
    void Clone() override { Store.Clone(); }
    gfx::IndexBuffer* GetDeviceBuffer() const { return Store.Storage.Get(); }

    D3D9DeviceBuffer<gfx::IndexBuffer> Store;
    int32_t IndexOffset = 0;
    uint8_t* LockPointer = nullptr;

protected:
    D3D9IndexBuffer(D3D9Video* video, int32_t indexCount, uint32_t usage, gfx::Pool pool, bool sixteenBit);
    // What the kind keeps of a lock and forgets at its end.
    virtual void OnLock(int32_t /*flags*/) {}
    virtual void OnUnlock() {}

private:
    uint32_t elementSize_;
};

class D3D9IndexBuffer16 : public D3D9IndexBuffer
{
public:
    D3D9IndexBuffer16(D3D9Video* video, int32_t indexCount, uint32_t usage, gfx::Pool pool);
    uint32_t* Index(int32_t i) override;
    bool Is16Bit() const override { return true; }
    void RecreateDeviceObject() override;

    uint32_t StagedValue = 0;
    int32_t StagedPosition = -1; // -1: none
    int32_t LockFlags = 0;

private:
    void OnLock(int32_t flags) override { LockFlags = flags; }
    void OnUnlock() override;
    void WriteBackStaged();
};

class D3D9IndexBuffer32 : public D3D9IndexBuffer
{
public:
    D3D9IndexBuffer32(D3D9Video* video, int32_t indexCount, uint32_t usage, gfx::Pool pool);
    uint32_t* Index(int32_t i) override { return reinterpret_cast<uint32_t*>(LockPointer) + i; }
    bool Is16Bit() const override { return false; }
};
