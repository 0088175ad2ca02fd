/*
 * Holds the backend-independent parts of Window: the fallbacks for image and GL output, the image
 * check, and leaving the owning system on destruction.
 */
#include "platform/window/Window.h"

#include "platform/window/WindowSystem.h"

namespace os
{

Window::~Window()
{
    system_.ForgetWindow(this);
}

bool Window::ShowImage(const WindowImage& /*image*/)
{
    return false;
}

std::unique_ptr<WindowGlContext> Window::MakeGlContext(std::string& why)
{
    why = "the window has no OpenGL surface";
    return nullptr;
}

bool IsShowableImage(const WindowImage& image)
{
    // A 100-wide image needs a pitch of at least 400.
    return image.bits && image.width > 0 && image.height > 0 && image.pitch / 4 >= image.width;
}

bool Window::IsForeground() const
{
    return system_.GetForegroundWindow() == this;
}

} // namespace os
