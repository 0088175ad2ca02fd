/*
 * Makes a device depth-stencil surface from the stored size, format, multisampling and discard
 * flag. It makes the surface when built and again through RecreateDeviceObject. On failure it
 * leaves no surface and prints the refused request. The destructor takes it off the video's
 * depth-stencil list.
 */
#include "engine/video/d3d9/D3D9DepthStencilSurface.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9Video.h"

#include <algorithm>

D3D9DepthStencilSurface::D3D9DepthStencilSurface(D3D9Video* video, int32_t width, int32_t height,
                                                 gfx::Format format, bool discard,
                                                 gfx::MultisampleType multisampleType,
                                                 uint32_t multisampleQuality)
    : D3D9DeviceSurface(video, format, multisampleType, multisampleQuality), Width(width), Height(height),
      Discard(discard)
{
    RecreateDeviceObject();
}

D3D9DepthStencilSurface::~D3D9DepthStencilSurface()
{
    // Without a video there is no list to leave.
    if (Video) Video->UnregisterDepthStencil(this);
}

void D3D9DepthStencilSurface::RecreateDeviceObject()
{
    // The old surface is dropped first, so a refused create leaves none rather than a stale one.
    Surface.Reset();
    gfx::Device* device = Device();
    if (device && gfx::Succeeded(device->CreateDepthStencilSurface(
                      uint32_t(std::max(Width, 0)), uint32_t(std::max(Height, 0)), Format, MultisampleType,
                      MultisampleQuality, Discard, Surface)))
    {
        krConsoleHub::PrintfLevel3("D3D9Video: DepthStencil surface created");
        return;
    }
    Surface.Reset();
    // Prints the failure, the size, the format and the AutoDiscard flag.
    ReportRefused("D3D9Video: Failed creating DepthStencil surface", Width, Height,
                  "D3D9Video: AutoDiscard = %d", Discard);
}
