#include "engine/video/d3d9/D3D9DepthStencilSurface.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9Video.h"

#include <algorithm>

D3D9DepthStencilSurface::D3D9DepthStencilSurface(D3D9Video* video, int32_t width, int32_t height,
                                                 gfx::Format format, bool discard,
                                                 gfx::MultisampleType multisampleType,
                                                 uint32_t multisampleQuality)
    : Width(width), Height(height), Format(format), Discard(discard), MultisampleType(multisampleType),
      MultisampleQuality(multisampleQuality), Video(video)
{
    RecreateDeviceObject();
}

D3D9DepthStencilSurface::~D3D9DepthStencilSurface()
{
    if (Video) Video->UnregisterDepthStencil(this);
}

void D3D9DepthStencilSurface::RecreateDeviceObject()
{
    Surface.Reset();
    gfx::Device* device = Video ? Video->GetDevice() : nullptr;
    if (device && gfx::Succeeded(device->CreateDepthStencilSurface(
                      uint32_t(std::max(Width, 0)), uint32_t(std::max(Height, 0)), Format, MultisampleType,
                      MultisampleQuality, Discard, Surface)))
    {
        krConsoleHub::PrintfLevel3("D3D9Video: DepthStencil surface created");
        return;
    }
    Surface.Reset();
    krConsoleHub::PrintfLevel1("D3D9Video: Failed creating DepthStencil surface");
    krConsoleHub::PrintfLevel1("D3D9Video: Size = %d, %d", Width, Height);
    krConsoleHub::PrintfLevel1("D3D9Video: Format = %d", int32_t(Format));
    krConsoleHub::PrintfLevel1("D3D9Video: AutoDiscard = %d", Discard ? 1 : 0);
}
