/*
 * Gives the installed window system when one is set, otherwise one SDL system made on first use.
 */
#include "platform/window/SdlWindowSystem.h"

namespace os
{

namespace
{
WindowSystem* installedSystem = nullptr;
}

SdlWindowSystem& GetSdlWindowSystem()
{
    static SdlWindowSystem sdlSystem;
    return sdlSystem;
}

WindowSystem& GetWindowSystem()
{
    if (installedSystem) return *installedSystem;
    return GetSdlWindowSystem();
}

WindowSystem* SetWindowSystem(WindowSystem* system)
{
    // Returns the previous one so it can be restored.
    WindowSystem* before = installedSystem;
    installedSystem = system;
    return before;
}

} // namespace os
