#pragma once
// A colour surface of the device for drawing off-screen. It keeps what it was
// made with, so that the device can make its surface again after a reset; a
// refused surface stays listed without one and is tried again then.
#include "engine/video/d3d9/D3D9DeviceObject.h"
#include "engine/video/krTexture.h"

class D3D9Video;

class D3D9RenderTargetSurface : public krTexture, public D3D9DeviceObject
{
public:
    D3D9RenderTargetSurface(D3D9Video* video, float width, float height, gfx::Format format, bool lockable,
                            gfx::MultisampleType multisampleType, uint32_t multisampleQuality);
    // Leaves the device's list.
    ~D3D9RenderTargetSurface() override;

    int32_t GetType() const override { return kRenderTargetSurfaceKind; }
    float GetImageWidth() const override { return Width; }
    float GetImageHeight() const override { return Height; }
    // 0 whatever the surface's format.
    int32_t GetFormat() const override { return 0; }
    krLockedRect Lock(const os::Rect* rect, int32_t level) override;
    void Unlock(int32_t level) override;

    gfx::Ref<gfx::Surface> GetDeviceSurface(int32_t) const override { return Surface; }
    int32_t GetDeviceImageWidth() const override { return int32_t(Width); }
    int32_t GetDeviceImageHeight() const override { return int32_t(Height); }

    void ReleaseDeviceObject() { Surface.Reset(); }
    // Prints four lines when the device refuses it.
    void RecreateDeviceObject();

    D3D9Video* Video;
    gfx::Ref<gfx::Surface> Surface;
    float Width;
    float Height;
    gfx::Format Format;
    bool Lockable;
    gfx::MultisampleType MultisampleType;
    uint32_t MultisampleQuality;
};
