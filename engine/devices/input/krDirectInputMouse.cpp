// The mouse and the cursor of the input device. The cursor lives in virtual
// screen units: "VirtualRTx" by "VirtualRTy", the screen menus place things on.
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krTruncate.h"
#include "engine/devices/input/krDirectInputDevice.h"
#include "engine/devices/input/krInputHost.h"
#include "engine/devices/input/krInputRecords.h"
#include "engine/devices/input/krInputWindow.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <span>

namespace
{

// Mouse codes start here; code 256 is button index 0.
constexpr int32_t kFirstMouseCode = 256;
// The last button code: 263 - 256 = 7, so buttons use indices 0 to 7. Higher mouse codes are
// movements.
constexpr int32_t kLastMouseButtonCode = 263;

// One axis of the virtual screen: its size in units, and window pixels per unit.
struct VirtualAxis
{
    // ReadVirtualAxis always makes this at least 1, so ClampToAxis's size - 1 is never negative.
    int32_t size = 1;
    // 1 when scaling is off, the setting is unusable or the client area is empty.
    float scale = 1.0f;
};

// Without a usable setting the axis counts the client area's own pixels.
VirtualAxis ReadVirtualAxis(const char16_t* variable, int32_t clientSize, bool scaled)
{
    // Example: VirtualRTx 800 with a 1600-pixel client and scaling on gives scale 1600 / 800 = 2.
    // With scaling off the scale stays 1, but the size is still 800.
    const int32_t size = krVariables.Get(variable).GetInt(0);
    if (size < 1) return {std::max(clientSize, 1), 1.0f};
    const float scale = scaled && clientSize > 0 ? float(clientSize) / float(size) : 1.0f;
    return {size, scale};
}

os::WindowRect ClientArea(const krInputWindow& window)
{
    // Each side adds its offset. Window left 100 with offset 8 gives client left 108; the right
    // and bottom sides narrow the area only with negative offsets.
    const os::WindowRect& outer = window.GetWindowRect();
    const os::WindowRect& insets = window.GetBorderOffsets();
    return {outer.left + insets.left, outer.top + insets.top, outer.right + insets.right,
            outer.bottom + insets.bottom};
}

int32_t ClampToAxis(int32_t value, const VirtualAxis& axis)
{
    // Example: with size 800, -5 becomes 0 and 900 becomes 799.
    return value < 0 ? 0 : std::min(value, axis.size - 1);
}

} // namespace

void krDirectInputDevice::ReadMouse()
{
    // Reset each frame, so pressed and released see only this frame's records.
    mouseEventCount_ = 0;
    if (mouse_ &&
        mouse_->Read(std::span(mouseEvents_.data(), kMouseBufferSize), mouseEventCount_) != input::Result::Ok)
    {
        mouseEventCount_ = 0;
        mouse_->Acquire();
        mouseButtons_.fill(0);
    }
    krVertex movement;
    for (uint32_t i = 0; i < mouseEventCount_; ++i)
    {
        const input::Record& record = mouseEvents_[i];
        // data holds a signed count; casting through int32_t keeps negative moves negative.
        const float amount = float(int32_t(record.data));
        if (record.offset == input::MouseOffset::X)
            movement.x += amount;
        else if (record.offset == input::MouseOffset::Y)
            movement.y += amount;
        else if (record.offset == input::MouseOffset::Wheel)
            movement.z -= amount;
        else if (record.offset >= input::MouseOffset::Button0 &&
                 record.offset < input::MouseOffset::Button0 + input::kMouseButtonCount)
            mouseButtons_[record.offset - input::MouseOffset::Button0] =
                (record.data & input::kRecordDown) ? 1 : 0;
    }
    // Replaced, not added to: the delta holds only this frame's sums.
    mouseDelta_ = movement;
}

void krDirectInputDevice::UpdateCursor()
{
    // Without a window, the cursor, scale and in-window flag keep their last values.
    if (!window_) return;
    const os::WindowRect client = ClientArea(*window_);
    // Without a host that has a video device, the scale is 1 and a unit is one pixel, yet the
    // clamp still uses the configured size.
    const bool scaled = host_ && host_->HasVideoDevice();
    const VirtualAxis axisX = ReadVirtualAxis(u"VirtualRTx", client.Width(), scaled);
    const VirtualAxis axisY = ReadVirtualAxis(u"VirtualRTy", client.Height(), scaled);
    if (window_->IsFullscreen())
    {
        // The pointer is held by the window: the cursor follows the raw movement.
        cursor_ = {TruncateToInt32(double(cursor_.x) + mouseDelta_.x),
                   TruncateToInt32(double(cursor_.y) + mouseDelta_.y)};
        // Raw mouse counts are used as units directly, so the scale is 1.
        cursorScale_ = {1.0f, 1.0f};
        cursorInWindow_ = true;
        // The system cursor is hidden in every frame it is found shown.
        if (os::Window* handle = window_->GetHandle(); handle && handle->GetSystem().IsCursorShown())
            handle->GetSystem().ShowCursor(false);
    }
    else
    {
        const input::CursorPoint screen = system_.GetCursorPosition();
        // Half-open test: a pointer exactly on the right or bottom edge is outside.
        cursorInWindow_ = client.left <= screen.x && screen.x < client.right && client.top <= screen.y &&
                          screen.y < client.bottom;
        cursorScale_ = {axisX.scale, axisY.scale};
        // Example: screen x 508, client left 108 and scale 2 give (508 - 108) / 2 = 200 units.
        cursor_ = {TruncateToInt32(float(screen.x - client.left) / axisX.scale),
                   TruncateToInt32(float(screen.y - client.top) / axisY.scale)};
    }
    // Clamped in both modes, so a pointer outside the window still gives a cursor on the screen's
    // edge.
    cursor_ = {ClampToAxis(cursor_.x, axisX), ClampToAxis(cursor_.y, axisY)};
    // Clicks outside the window are neither pressed nor held.
    if (!cursorInWindow_)
    {
        mouseEventCount_ = 0;
        mouseButtons_.fill(0);
    }
}

void krDirectInputDevice::SetCursorPosition(int32_t, krCursorPosition position)
{
    // Stored unclamped; the next UpdateCursor clamps it.
    cursor_ = position;
    if (!window_) return;
    const os::WindowRect client = ClientArea(*window_);
    const bool scaled = host_ && host_->HasVideoDevice();
    const VirtualAxis axisX = ReadVirtualAxis(u"VirtualRTx", client.Width(), scaled);
    const VirtualAxis axisY = ReadVirtualAxis(u"VirtualRTy", client.Height(), scaled);
    // This inverts UpdateCursor's mapping. Unit 200 at scale 2 with client left 108 puts the
    // system cursor at 108 + 400 = 508.
    system_.SetCursorPosition({client.left + TruncateToInt32(float(position.x) * axisX.scale),
                               client.top + TruncateToInt32(float(position.y) * axisY.scale)});
}

const krVertex& krDirectInputDevice::GetMouseDelta(int32_t)
{
    // The reference stays valid, but the value changes at the next ReadMouse.
    return mouseDelta_;
}

krCursorPosition krDirectInputDevice::GetCursorPosition(int32_t)
{
    return cursor_;
}

krCursorScale krDirectInputDevice::GetCursorScale(int32_t)
{
    return cursorScale_;
}

bool krDirectInputDevice::IsCursorInWindow(int32_t)
{
    return cursorInWindow_;
}

float krDirectInputDevice::GetMouseValue(int32_t code) const
{
    // Called only with mouse codes, so code - 256 is 0 to 7 here. Movement codes have no value.
    if (code > kLastMouseButtonCode) return 0.0f;
    return float(mouseButtons_[size_t(code - kFirstMouseCode)]);
}

bool krDirectInputDevice::HasMouseEvent(int32_t code, bool down) const
{
    // The directions and the wheel have no state.
    if (code > kLastMouseButtonCode) return false;
    // Button n's record offset is Button0 plus n, matching how ReadMouse fills mouseButtons_.
    const uint32_t offset = input::MouseOffset::Button0 + uint32_t(code - kFirstMouseCode);
    return HoldsRecord(std::span(mouseEvents_.data(), mouseEventCount_), offset, down);
}
