/*
 * Off-screen colour surfaces are made on the device from a float size truncated to whole pixels.
 * The constructor only stores the settings, and RecreateDeviceObject makes the surface, including
 * after a reset. Lock is read-only and ignores the level, and both Lock and Unlock do nothing
 * while there is no surface.
 */
#include "engine/video/d3d9/D3D9RenderTargetSurface.h"

#include "engine/video/d3d9/D3D9Video.h"

#include <algorithm>

D3D9RenderTargetSurface::D3D9RenderTargetSurface(D3D9Video* video, float width, float height,
                                                 gfx::Format format, bool lockable,
                                                 gfx::MultisampleType multisampleType,
                                                 uint32_t multisampleQuality)
    : D3D9DeviceSurface(video, format, multisampleType, multisampleQuality), Width(width), Height(height),
      Lockable(lockable)
{
}

D3D9RenderTargetSurface::~D3D9RenderTargetSurface()
{
    Surface.Reset();
    if (Video) Video->UnregisterRenderTarget(this);
}

void D3D9RenderTargetSurface::RecreateDeviceObject()
{
    // Drops the old surface before asking for a new one.
    Surface.Reset();
    // The levels the device offers may have changed since the quality was chosen.
    if (Video)
        MultisampleQuality =
            Video->ClampMultisampleQuality(Format, MultisampleType, int32_t(MultisampleQuality));
    // Truncation: 640.7 by 360.2 asks for 640 by 360, and a negative size asks for 0.
    const auto width = int32_t(Width);
    const auto height = int32_t(Height);
    gfx::Device* device = Device();
    if (device && gfx::Succeeded(device->CreateRenderTarget(
                      uint32_t(std::max(width, 0)), uint32_t(std::max(height, 0)), Format, MultisampleType,
                      MultisampleQuality, Lockable, Surface)))
        return;
    // Leaves the surface empty, so Lock and Unlock do nothing until a later recreate succeeds.
    Surface.Reset();
    ReportRefused("D3D9Video: Failed creating RenderTarget surface", width, height, "D3D9Video: Dynamic = %d",
                  Lockable);
}

krLockedRect D3D9RenderTargetSurface::Lock(const os::Rect* rect, int32_t)
{
    gfx::LockedRect locked;
    // The lock is read-only; a missing surface or a refused lock returns an empty rect.
    if (!Surface || gfx::Failed(Surface->LockRect(locked, rect, gfx::LockFlags::ReadOnly))) return {};
    return {locked.bits, locked.pitch};
}

void D3D9RenderTargetSurface::Unlock(int32_t)
{
    if (Surface) Surface->UnlockRect();
}
