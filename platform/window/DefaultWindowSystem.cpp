#include "platform/window/SdlWindowSystem.h"

namespace os
{

namespace
{
WindowSystem* installedSystem = nullptr;
}

WindowSystem& GetWindowSystem()
{
    if (installedSystem) return *installedSystem;
    static SdlWindowSystem sdlSystem;
    return sdlSystem;
}

WindowSystem* SetWindowSystem(WindowSystem* system)
{
    WindowSystem* before = installedSystem;
    installedSystem = system;
    return before;
}

} // namespace os
