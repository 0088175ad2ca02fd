#pragma once
// A depth-stencil surface of the device for drawing into off-screen targets; a
// refused surface leaves it without one (binding it then binds no depth buffer).
#include "engine/video/d3d9/D3D9DeviceSurface.h"

class D3D9DepthStencilSurface : public D3D9DeviceSurface
{
public:
    // The depth format is the device's own; the quality already fits the device.
    D3D9DepthStencilSurface(D3D9Video* video, int32_t width, int32_t height, gfx::Format format, bool discard,
                            gfx::MultisampleType multisampleType, uint32_t multisampleQuality);
    // Leaves the device's list.
    ~D3D9DepthStencilSurface() override;

    int32_t GetType() const override { return kDepthStencilSurfaceKind; }
    // The depth code of the engine's formats, whatever the device format.
    int32_t GetFormat() const override { return 13; }
    float GetImageWidth() const override { return float(Width); }
    float GetImageHeight() const override { return float(Height); }

    int32_t GetDeviceImageWidth() const override { return Width; }
    int32_t GetDeviceImageHeight() const override { return Height; }

    void RecreateDeviceObject();

    int32_t Width;
    int32_t Height;
    bool Discard;
};
