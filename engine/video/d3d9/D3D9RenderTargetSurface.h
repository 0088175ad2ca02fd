#pragma once
// A colour surface of the device for drawing off-screen; a refused surface
// stays listed without one and is tried again after a reset.
#include "engine/video/d3d9/D3D9DeviceSurface.h"

class D3D9RenderTargetSurface : public D3D9DeviceSurface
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

    int32_t GetDeviceImageWidth() const override { return int32_t(Width); }
    int32_t GetDeviceImageHeight() const override { return int32_t(Height); }

    // Prints four lines when the device refuses it.
    void RecreateDeviceObject();

    float Width;
    float Height;
    bool Lockable;
};
