/*
 * A test window system that counts window-class registrations and unregistrations while still
 * performing them. It can be told to fail window creation, and its windows record each move.
 */
#include "platform/window/ScriptedWindowSystem.h"

namespace os
{

void ScriptedWindow::Move(const WindowRect& outer, bool repaint)
{
    rect_ = outer;
    ++moveCount_;
    lastMoveRepainted_ = repaint;
}

bool ScriptedWindowSystem::RegisterWindowClass(const WindowClass& windowClass)
{
    ++registerCalls_;
    return WindowSystem::RegisterWindowClass(windowClass);
}

bool ScriptedWindowSystem::UnregisterWindowClass(std::string_view name)
{
    ++unregisterCalls_;
    return WindowSystem::UnregisterWindowClass(name);
}

std::unique_ptr<Window> ScriptedWindowSystem::CreateNativeWindow(const WindowCreateInfo& info)
{
    if (creationFails_) return nullptr;
    return std::make_unique<ScriptedWindow>(*this, info);
}

ScriptedWindow* ScriptedWindowSystem::GetLastWindow() const
{
    // The cast relies on every listed window having been made by CreateNativeWindow above.
    return GetWindows().empty() ? nullptr : static_cast<ScriptedWindow*>(GetWindows().back());
}

} // namespace os
