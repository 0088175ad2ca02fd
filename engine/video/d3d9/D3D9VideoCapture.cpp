/*
 * Reads pixels back from the device and copies between surfaces. CaptureFrontBuffer copies the
 * displayed screen into a system-memory surface the size of the display mode, then cuts out the
 * window's area as opaque ARGB words. CaptureRenderTarget copies a render target's rows into
 * caller memory, and CopySurface stretches one texture's first surface onto another. Each capture
 * locks its copy read-only, returns 1 only when every device step succeeded, and returns 0 at the
 * first failure.
 */
#include "engine/video/D3D9DeviceObject.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoWindow.h"

#include <algorithm>
#include <cstring>

// The front-buffer copy covers the whole display, so the area picks out the window's part of it,
// in screen coordinates when windowed; in full screen the area is the back-buffer size set at
// creation.
int32_t D3D9Video::CaptureFrontBuffer(std::vector<uint32_t>& pixels, int32_t* width, int32_t* height)
{
    if (!Device || !Window) return 0;
    const os::Rect area = Window->IsFullscreen() ? os::Rect{0, 0, Width, Height} : Window->GetClientRect();
    if (area.Width() <= 0 || area.Height() <= 0) return 0;

    gfx::DisplayMode mode;
    gfx::Ref<gfx::Surface> screen;
    gfx::LockedRect locked;
    if (gfx::Failed(Device->GetDisplayMode(0, mode)) ||
        gfx::Failed(Device->CreateOffscreenPlainSurface(mode.width, mode.height, gfx::Format::A8R8G8B8,
                                                        gfx::Pool::SystemMem, screen)) ||
        gfx::Failed(Device->GetFrontBufferData(0, screen.Get())) ||
        gfx::Failed(screen->LockRect(locked, nullptr, gfx::LockFlags::ReadOnly)))
        return 0;

    // A window partly off the screen shows black where the screen ends.
    pixels.resize(size_t(area.Width()) * size_t(area.Height()));
    for (int32_t y = 0; y < area.Height(); ++y)
        for (int32_t x = 0; x < area.Width(); ++x)
        {
            // Screen coordinates are worked in 64 bits, so a window far off the screen cannot
            // overflow the sum or the bounds test.
            const int64_t sx = int64_t(area.left) + x;
            const int64_t sy = int64_t(area.top) + y;
            uint32_t value = 0xFF000000;
            if (sx >= 0 && sy >= 0 && sx < int64_t(mode.width) && sy < int64_t(mode.height))
            {
                // Rows lie pitch bytes apart and each pixel takes four bytes: with a pitch of
                // 7680, screen pixel (10, 2) starts at byte 15400.
                std::memcpy(&value, locked.bits + size_t(sy) * size_t(locked.pitch) + size_t(sx) * 4, 4);
            }
            pixels[size_t(y) * size_t(area.Width()) + size_t(x)] = value;
        }
    screen->UnlockRect();
    *width = area.Width();
    *height = area.Height();
    return 1;
}

// Accepts textures of kind 0 or of the render-target surface kind. The copy keeps the source's
// format, and the bytes written are the locked rows as laid out, pitch padding included.
int32_t D3D9Video::CaptureRenderTarget(krTexture* target, void* destination, int32_t byteCount)
{
    const D3D9DeviceObject* object = target ? DeviceObjectOf(target) : nullptr;
    const int32_t kind = target ? target->GetType() : -1;
    if (!Device || object == nullptr || destination == nullptr ||
        (kind != 0 && kind != krTexture::kRenderTargetSurfaceKind))
        return 0;
    const gfx::Ref<gfx::Surface> source = object->GetDeviceSurface(0);
    const int32_t width = object->GetDeviceImageWidth();
    const int32_t height = object->GetDeviceImageHeight();
    gfx::Ref<gfx::Surface> copy;
    gfx::LockedRect locked;
    if (!source || width <= 0 || height <= 0 ||
        gfx::Failed(Device->CreateOffscreenPlainSurface(uint32_t(width), uint32_t(height),
                                                        source->GetFormat(), gfx::Pool::SystemMem, copy)) ||
        gfx::Failed(Device->GetRenderTargetData(source.Get(), copy.Get())) ||
        gfx::Failed(copy->LockRect(locked, nullptr, gfx::LockFlags::ReadOnly)))
        return 0;
    // No more than the locked rows hold.
    const size_t held = size_t(locked.pitch) * copy->Height();
    // A negative byteCount copies nothing; with a pitch of 256 and 2 rows, a byteCount of 1000
    // copies 512 bytes.
    std::memcpy(destination, locked.bits, std::min(size_t(std::max(byteCount, 0)), held));
    copy->UnlockRect();
    return 1;
}

// A depth-stencil source always goes to the default depth surface, whatever destination is given;
// colour sources must be of kind 0 or the render-target kind. Device results are not checked and
// nothing is returned.
void D3D9Video::CopySurface(krTexture* destination, os::Rect destinationRect, krTexture* source,
                            os::Rect sourceRect)
{
    const D3D9DeviceObject* from = source ? DeviceObjectOf(source) : nullptr;
    if (!Device || from == nullptr) return;
    const gfx::Ref<gfx::Surface> sourceSurface = from->GetDeviceSurface(0);
    const int32_t sourceKind = source->GetType();
    if (sourceKind == krTexture::kDepthStencilSurfaceKind)
    {
        Device->StretchRect(sourceSurface.Get(), &sourceRect, DefaultDepthSurface, &destinationRect,
                            gfx::TextureFilter::None);
        return;
    }
    if (sourceKind != 0 && sourceKind != krTexture::kRenderTargetSurfaceKind) return;
    const D3D9DeviceObject* to = destination ? DeviceObjectOf(destination) : nullptr;
    const int32_t destinationKind = destination ? destination->GetType() : -1;
    // Into a 2D texture unfiltered, into a cube face filtered, nowhere else.
    if (to == nullptr || (destinationKind != 0 && destinationKind != 3)) return;
    const gfx::Ref<gfx::Surface> destinationSurface = to->GetDeviceSurface(0);
    Device->StretchRect(sourceSurface.Get(), &sourceRect, destinationSurface.Get(), &destinationRect,
                        destinationKind == 3 ? gfx::TextureFilter::Linear : gfx::TextureFilter::None);
}
