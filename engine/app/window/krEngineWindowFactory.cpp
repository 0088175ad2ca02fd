/*
 * Uses non-throwing new, so a failed allocation gives null instead of an exception.
 */
#include "engine/app/window/krEngineWindowFactory.h"

#include <new>

std::unique_ptr<krWindow> CreateEngineWindow(const krString& title, const os::WindowRect& clientRect,
                                             bool fullscreen, bool frame)
{
    return std::unique_ptr<krWindow>(new (std::nothrow) krWindow(title, clientRect, fullscreen, frame));
}
