#pragma once
// A scripted window of a class whose procedure answers 0 to every message:
// what a test's device presents into.
#include "tests/support/doubles/ScriptedWindowSystem.h"

#include <memory>

inline std::unique_ptr<os::Window> MakeCanvasWindow(os::ScriptedWindowSystem& system, int32_t width,
                                                    int32_t height)
{
    system.RegisterWindowClass(
        {"Canvas", 0, [](os::Window*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; }});
    os::WindowCreateInfo info;
    info.className = "Canvas";
    info.rect = {0, 0, width, height};
    return system.CreateWindow(info);
}
