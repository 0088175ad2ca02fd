#pragma once
// The engine window as the video device sees it: whether it covers the screen,
// the platform window the device presents into, and where its client area lies.
#include "platform/os/Rect.h"

namespace os
{
class Window;
}

class krVideoWindow
{
public:
    virtual ~krVideoWindow() = default;

    virtual bool IsFullscreen() const = 0;
    // The platform's own window; null where there is none to present into.
    virtual os::Window* GetDeviceWindow() const = 0;
    // The client area in screen pixels.
    virtual os::Rect GetClientRect() const = 0;
};
