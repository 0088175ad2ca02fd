/*
 * Provides the test doubles' out-of-line methods. The window records moves and shown pictures and
 * takes its GL context from a test-supplied maker. The system counts class registrations but still
 * forwards them to the base WindowSystem, answers default messages with a chosen result, and can
 * refuse to create windows.
 */
#include "tests/support/doubles/ScriptedWindowSystem.h"

#include <cstring>

namespace os
{

void ScriptedWindow::Move(const WindowRect& outer, bool repaint)
{
    rect_ = outer;
    ++moveCount_;
    lastMoveRepainted_ = repaint;
}

bool ScriptedWindow::ShowImage(const WindowImage& image)
{
    // A rejected image leaves the previous picture and the show count unchanged.
    if (!IsShowableImage(image)) return false;
    shownPixels_.resize(size_t(image.width) * size_t(image.height));
    // Rows are copied at 4 bytes per pixel, and pitch padding is skipped. For example, with width
    // 3 and pitch 16, 12 bytes are taken from each row.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(shownPixels_.data() + size_t(y) * size_t(image.width),
                    image.bits + size_t(y) * size_t(image.pitch), size_t(image.width) * 4);
    shownWidth_ = image.width;
    shownHeight_ = image.height;
    ++showCount_;
    return true;
}

std::unique_ptr<WindowGlContext> ScriptedWindow::MakeGlContext(std::string& why)
{
    // Without a maker, the call defers to the base Window.
    return glContextMaker_ ? glContextMaker_() : Window::MakeGlContext(why);
}

bool ScriptedWindowSystem::RegisterWindowClass(const WindowClass& windowClass)
{
    ++registerCalls_;
    lastClass_ = windowClass;
    return WindowSystem::RegisterWindowClass(windowClass);
}

bool ScriptedWindowSystem::UnregisterWindowClass(std::string_view name)
{
    ++unregisterCalls_;
    return WindowSystem::UnregisterWindowClass(name);
}

intptr_t ScriptedWindowSystem::DefaultWindowProcedure(Window* window, uint32_t message, uintptr_t wParam,
                                                      intptr_t lParam)
{
    defaultHandled_.push_back({window, message, wParam, lParam});
    return defaultResult_;
}

std::unique_ptr<Window> ScriptedWindowSystem::CreateNativeWindow(const WindowCreateInfo& info)
{
    // The null return is the creation failure the caller sees.
    if (creationFails_) return nullptr;
    return std::make_unique<ScriptedWindow>(*this, info);
}

ScriptedWindow* ScriptedWindowSystem::GetLastWindow() const
{
    // The cast relies on every listed window coming from CreateNativeWindow here.
    return GetWindows().empty() ? nullptr : static_cast<ScriptedWindow*>(GetWindows().back());
}

} // namespace os
