#pragma once
// The window an input device reads for: the platform window its devices share,
// where it lies on the desktop and whether it covers the screen. The device
// reads them again every frame.
#include "platform/window/WindowFrame.h"

namespace os
{
class Window;
}

class krInputWindow
{
public:
    virtual ~krInputWindow() = default;

    // Null when the platform gave no window.
    virtual os::Window* GetHandle() const = 0;
    // The outer rectangle in screen pixels.
    virtual const os::WindowRect& GetWindowRect() const = 0;
    // Client minus outer rectangle, side by side.
    virtual const os::WindowRect& GetBorderOffsets() const = 0;
    virtual bool IsFullscreen() const = 0;
};
