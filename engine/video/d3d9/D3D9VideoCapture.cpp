#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoWindow.h"

#include <cstring>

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
            const int64_t sx = int64_t(area.left) + x;
            const int64_t sy = int64_t(area.top) + y;
            uint32_t value = 0xFF000000;
            if (sx >= 0 && sy >= 0 && sx < int64_t(mode.width) && sy < int64_t(mode.height))
            {
                std::memcpy(&value, locked.bits + size_t(sy) * size_t(locked.pitch) + size_t(sx) * 4, 4);
            }
            pixels[size_t(y) * size_t(area.Width()) + size_t(x)] = value;
        }
    screen->UnlockRect();
    *width = area.Width();
    *height = area.Height();
    return 1;
}
