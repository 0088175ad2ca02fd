// The device's hardware cursor for the menus: shown, moved and shaped here;
// the device records it.
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/D3D9DeviceObject.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoWindow.h"

namespace
{
// The device's move flag for an immediate update.
constexpr uint32_t kCursorImmediateUpdate = 1;
} // namespace

void D3D9Video::ShowCursor(bool show)
{
    if (Device) Device->ShowCursor(show);
}

void D3D9Video::SetCursorPosition(const int32_t point[2])
{
    if (!Device) return;
    int32_t x = point[0];
    int32_t y = point[1];
    if (Window && !Window->IsFullscreen())
    {
        const os::Rect client = Window->GetClientRect();
        x += client.left;
        y += client.top;
    }
    Device->SetCursorPosition(x, y, kCursorImmediateUpdate);
}

void D3D9Video::SetCursorImage(krTexture* image)
{
    // A texture without a device texture behind it has no level to show.
    const D3D9DeviceObject* object = image ? DeviceObjectOf(image->GetTexture()) : nullptr;
    const gfx::Ref<gfx::Surface> level = object ? object->GetDeviceSurface(0) : nullptr;
    const bool accepted = Device && level && gfx::Succeeded(Device->SetCursorProperties(0, 0, level.Get()));
    krConsoleHub::Printf(accepted ? "Success" : "Failed");
}
