#pragma once
// The window layer of one process: window classes, the message queue of the
// thread that owns the windows, dropped-file sets and the cursor. Backends
// (SDL, and a scripted one for tests) make the windows and feed the queue.
// Everything here runs on the thread that made the windows.
#include "platform/window/DroppedFiles.h"
#include "platform/window/Window.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace os
{

struct WindowClass
{
    std::string name;
    uint32_t style = 0;
    WindowProcedure procedure = nullptr;
    // Given to every window of the class; where the system shows one icon
    // only, it shows the large one.
    WindowIcon largeIcon{};
    WindowIcon smallIcon{};
};

struct WindowMessage
{
    Window* window = nullptr;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

class WindowSystem
{
public:
    WindowSystem() = default;
    // The system's windows must be gone first.
    virtual ~WindowSystem() = default;
    WindowSystem(const WindowSystem&) = delete;
    WindowSystem& operator=(const WindowSystem&) = delete;

    // False when the name is taken or the class has no procedure.
    virtual bool RegisterWindowClass(const WindowClass& windowClass);
    // False when the class is unknown or windows of it still exist.
    virtual bool UnregisterWindowClass(std::string_view name);
    bool IsClassRegistered(std::string_view name) const;

    // A hidden window of a registered class, or null. Its procedure receives
    // kMsgCreate before this returns.
    std::unique_ptr<Window> CreateWindow(const WindowCreateInfo& info);

    // Queues a message for the window (null: for the thread).
    void PostMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Straight to the window's procedure.
    intptr_t SendMessage(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Removes the oldest waiting message, after collecting what the backend has;
    // false when none waits. Never blocks.
    bool TakeMessage(WindowMessage& message);
    // Hands a message to its window's procedure; messages for the thread have
    // no procedure and give 0.
    intptr_t DispatchMessage(const WindowMessage& message);

    // Queues kMsgDropFiles with a new drop handle, when the window accepts files.
    void PostDroppedFiles(Window* window, std::vector<std::string> paths);
    DroppedFiles& GetDroppedFiles() { return drops_; }

    // A display count as on the desktop system: the cursor shows while it is 0
    // or more. Returns the new count.
    int ShowCursor(bool show);
    bool IsCursorShown() const { return cursorCount_ >= 0; }

    // The system's own answer to messages a window procedure leaves to it: nothing
    // happens and the result is 0. In particular a close request destroys
    // nothing; the window's owner decides when it goes.
    virtual intptr_t DefaultWindowProcedure(Window* window, uint32_t message, uintptr_t wParam,
                                            intptr_t lParam);

    // The primary display in screen pixels.
    virtual WindowRect GetDesktopRect() = 0;
    // The window that takes the keyboard input, or null.
    virtual Window* GetForegroundWindow() const = 0;

protected:
    virtual std::unique_ptr<Window> CreateNativeWindow(const WindowCreateInfo& info) = 0;
    // Turns what the backend has gathered into queued messages.
    virtual void PollNativeEvents() = 0;
    virtual void ApplyCursorVisibility(bool visible) = 0;

    const std::vector<Window*>& GetWindows() const { return windows_; }

private:
    friend class Window;
    void ForgetWindow(Window* window);
    const WindowClass* FindClass(std::string_view name) const;

    std::vector<WindowClass> classes_;
    std::vector<Window*> windows_;
    std::deque<WindowMessage> queue_;
    DroppedFiles drops_;
    int cursorCount_ = 0;
};

// The process's window system: the one installed, else the SDL one, made on
// first use.
WindowSystem& GetWindowSystem();
// Installs a system the caller keeps (null: back to SDL); returns the one before.
WindowSystem* SetWindowSystem(WindowSystem* system);

} // namespace os
