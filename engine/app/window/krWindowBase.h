#pragma once
// The engine's window as the engine and the devices see it: placed, shown and
// pumped once per main-loop pass, with the platform window as its handle.
#include "engine/runtime/krEngineHooks.h"

#include <cstdint>

namespace os
{
class Window;
}

class krWindowBase : public krEngineWindow
{
public:
    ~krWindowBase() override = default;

    // Centres a client area of that size on the desktop.
    virtual void CentreOnDesktop(int32_t width, int32_t height) = 0;
    virtual void Show() = 0;
    // Handles every waiting message; never waits for one.
    virtual void PumpMessages() = 0;
    // Null when the platform gave no window.
    virtual os::Window* GetHandle() const = 0;
};
