#include "platform/window/Window.h"

#include "platform/window/WindowSystem.h"

namespace os
{

Window::~Window()
{
    system_.ForgetWindow(this);
}

bool Window::IsForeground() const
{
    return system_.GetForegroundWindow() == this;
}

} // namespace os
