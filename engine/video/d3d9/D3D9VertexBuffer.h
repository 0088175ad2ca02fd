#pragma once
// A vertex buffer of the device: its storage, where its data starts when it is
// bound, its stream frequency and the stream it is bound to. The device makes
// it and keeps it in its list; a default-pool buffer is released and made again
// around every reset, when its contents are gone and its first vertex is 0.
#include "engine/video/d3d9/D3D9DeviceBuffer.h"
#include "engine/video/krVideoBuffers.h"

class D3D9VertexBuffer : public krVertexBuffer
{
public:
    D3D9VertexBuffer(D3D9Video* video, int32_t stride, int32_t count, uint32_t usage, gfx::Pool pool);
    // Unbinds its own stream and leaves the device's list.
    ~D3D9VertexBuffer() override;

    bool IsLocked() const override { return LockPointer != nullptr; }
    void* Lock(krRange range, int32_t flags) override;
    void* Vertex(int32_t i) override { return LockPointer + int64_t(i) * Stride; }
    void Unlock() override;
    void SetFirstVertex(int32_t n) override;
    void SetFrequency(int32_t mode, int32_t n) override;

    void ReleaseDeviceObject() { Store.Release(); }
    void RecreateDeviceObject();
    void Clone() { Store.Clone(); }
    gfx::VertexBuffer* GetDeviceBuffer() const { return Store.Storage.Get(); }

    uint8_t* LockPointer = nullptr;
    D3D9DeviceBuffer<gfx::VertexBuffer> Store;
    int32_t FirstVertex = 0;
    uint32_t Frequency = 1; // the graphics layer's stream frequency word
    int32_t BoundStream = -1;
};
