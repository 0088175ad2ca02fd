/*
 * Keeps the backend-neutral state of the window layer: registered classes, live windows, a
 * first-in first-out message queue, dropped-file sets and the cursor show count. CreateWindow
 * looks up the class, asks the backend for a native window, attaches the class's icon and
 * procedure, records the window and sends kMsgCreate synchronously. The Window destructor calls
 * ForgetWindow, which removes the window from the list and discards its queued messages and drop
 * sets. TakeMessage asks the backend to poll only when the queue is empty, so waiting messages
 * come out before new events are gathered.
 */
#include "platform/window/WindowSystem.h"

#include "platform/window/WindowConstants.h"

#include <algorithm>

namespace os
{

bool WindowSystem::RegisterWindowClass(const WindowClass& windowClass)
{
    if (!windowClass.procedure || FindClass(windowClass.name)) return false;
    classes_.push_back(windowClass);
    return true;
}

bool WindowSystem::UnregisterWindowClass(std::string_view name)
{
    const auto it = std::find_if(classes_.begin(), classes_.end(),
                                 [name](const WindowClass& c) { return c.name == name; });
    if (it == classes_.end()) return false;
    // A class still named by any live window stays registered.
    for (const Window* window : windows_)
        if (window->GetClassName() == name) return false;
    classes_.erase(it);
    return true;
}

bool WindowSystem::IsClassRegistered(std::string_view name) const
{
    return FindClass(name) != nullptr;
}

const WindowClass* WindowSystem::FindClass(std::string_view name) const
{
    for (const WindowClass& c : classes_)
        if (c.name == name) return &c;
    return nullptr;
}

std::unique_ptr<Window> WindowSystem::CreateWindow(const WindowCreateInfo& info)
{
    const WindowClass* windowClass = FindClass(info.className);
    if (!windowClass) return nullptr;
    const WindowProcedure procedure = windowClass->procedure;
    std::unique_ptr<Window> window = CreateNativeWindow(info);
    if (!window) return nullptr;
    if (!windowClass->largeIcon.IsEmpty()) window->SetIcon(windowClass->largeIcon);
    // The procedure is set before the window joins the list, so the kMsgCreate sent below reaches
    // it.
    window->procedure_ = procedure;
    windows_.push_back(window.get());
    SendMessage(window.get(), kMsgCreate, 0, 0);
    return window;
}

void WindowSystem::ForgetWindow(Window* window)
{
    std::erase(windows_, window);
    std::erase_if(queue_, [window](const WindowMessage& m) { return m.window == window; });
    drops_.ForgetWindow(window);
}

void WindowSystem::PostMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    queue_.push_back({window, message, wParam, lParam});
}

intptr_t WindowSystem::SendMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (!window || !window->procedure_) return 0;
    return window->procedure_(window, message, wParam, lParam);
}

bool WindowSystem::TakeMessage(WindowMessage& message)
{
    if (queue_.empty()) PollNativeEvents();
    if (queue_.empty()) return false;
    message = queue_.front();
    queue_.pop_front();
    return true;
}

intptr_t WindowSystem::DispatchMessage(const WindowMessage& message)
{
    return SendMessage(message.window, message.message, message.wParam, message.lParam);
}

void WindowSystem::PostDroppedFiles(Window* window, std::vector<std::string> paths)
{
    if (!window || !window->AcceptsFiles() || paths.empty()) return;
    // The handle that drops_.Add gives for the path set travels as wParam, and nothing is posted
    // for an empty set or a window that refuses files.
    PostMessage(window, kMsgDropFiles, drops_.Add(window, std::move(paths)), 0);
}

int WindowSystem::ShowCursor(bool show)
{
    const bool wasShown = IsCursorShown();
    // Starting at 0, one hide gives -1 and hides the cursor. A second hide gives -2 and changes
    // nothing, and one show then gives -1, so the cursor stays hidden.
    cursorCount_ += show ? 1 : -1;
    if (IsCursorShown() != wasShown) ApplyCursorVisibility(IsCursorShown());
    return cursorCount_;
}

intptr_t WindowSystem::DefaultWindowProcedure(Window*, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

} // namespace os
