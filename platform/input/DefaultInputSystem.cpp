/*
 * Picks the process's input system: an installed one wins on each call, else an SDL one made on
 * first need.
 */
#include "platform/input/SdlInputSystem.h"

namespace input
{

namespace
{
InputSystem* installedSystem = nullptr;
}

InputSystem& GetInputSystem()
{
    if (installedSystem) return *installedSystem;
    static SdlInputSystem sdlSystem(os::GetSdlWindowSystem());
    return sdlSystem;
}

InputSystem* SetInputSystem(InputSystem* system)
{
    InputSystem* before = installedSystem;
    installedSystem = system;
    return before;
}

} // namespace input
