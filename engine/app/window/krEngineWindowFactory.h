#pragma once
// How start-up makes the engine window.
#include "engine/app/window/krWindow.h"

#include <memory>

// A window made with these arguments as they stand; null when it cannot be had.
std::unique_ptr<krWindow> CreateEngineWindow(const krString& title, const os::WindowRect& clientRect,
                                             bool fullscreen, bool frame);
