#pragma once
// Rectangles in screen pixels, and the frame a window style puts around the
// client area. The window manager draws the real decorations; every backend
// reports outer rectangles with these nominal sizes, so that an outer rectangle
// plus the insets taken at creation is always the client area.
#include <cstdint>

namespace os
{

struct WindowRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const WindowRect&) const = default;
};

// The outer rectangle of a window with that style whose client area is client.
WindowRect AdjustWindowRect(const WindowRect& client, uint32_t style, uint32_t exStyle);

// The inverse: the client area inside an outer rectangle.
WindowRect ClientRectFromWindowRect(const WindowRect& outer, uint32_t style, uint32_t exStyle);

} // namespace os
