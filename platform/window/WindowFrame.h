#pragma once
// Rectangles in screen pixels, and the frame a window style puts around the
// client area. The window manager draws the real decorations; every backend
// reports outer rectangles with these nominal sizes, so that an outer rectangle
// plus the insets taken at creation is always the client area.
#include "platform/os/Rect.h"

#include <cstdint>

namespace os
{

using WindowRect = Rect;

// The outer rectangle of a window with that style whose client area is client.
WindowRect AdjustWindowRect(const WindowRect& client, uint32_t style, uint32_t exStyle);

// The inverse: the client area inside an outer rectangle.
WindowRect ClientRectFromWindowRect(const WindowRect& outer, uint32_t style, uint32_t exStyle);

} // namespace os
