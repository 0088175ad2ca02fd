/*
 * Implements the engine window over the installed window system, with state shared by every
 * krWindow. A count registers the window class with the first window and unregisters it with the
 * last. A current-window pointer is guarded by a spin lock. ServedScope, or BindWindowProc with
 * UnbindWindowProc, holds that lock and points currentWindow at one window while the platform may
 * call WindowProc, so the procedure can find the krWindow it serves.
 */
#include "engine/app/window/krWindow.h"

#include "engine/app/window/krWindowIcons.h"
#include "engine/core/console/krConsoleHub.h"
#include "platform/os/SpinLock.h"
#include "platform/window/WindowConstants.h"
#include "platform/window/WindowSystem.h"

#include <utility>

namespace
{

int32_t windowCount = 0;
os::SpinLock windowLock{os::LockRank::Window};
krWindow* currentWindow = nullptr;

} // namespace

// This window is the one the procedure serves while the scope lives.
class krWindow::ServedScope
{
public:
    explicit ServedScope(krWindow* window)
    {
        windowLock.Lock();
        currentWindow = window;
    }
    ~ServedScope()
    {
        currentWindow = nullptr;
        windowLock.Unlock();
    }
    ServedScope(const ServedScope&) = delete;
    ServedScope& operator=(const ServedScope&) = delete;
};

const krString& krWindow::GetClassName()
{
    static const krString name(u"krEngine Application");
    return name;
}

int32_t krWindow::GetWindowCount()
{
    return windowCount;
}

krWindow* krWindow::GetCurrentWindow()
{
    return currentWindow;
}

krWindow::krWindow(const krString& title, const os::WindowRect& clientRect, bool fullscreen, bool frame)
    : system_(os::GetWindowSystem())
{
    // Icons are loaded only for the first window, since they go into the class registration.
    if (windowCount == 0)
    {
        krWindowIcons icons = LoadWindowIcons();
        os::WindowClass windowClass{GetClassName().ToUtf8(), kClassStyle, &krWindow::WindowProc,
                                    std::move(icons.large), std::move(icons.small)};
        system_.RegisterWindowClass(windowClass);
        krConsoleHub::PrintfLevel3("krWindow: Windowing system inited");
    }
    ++windowCount;
    fullscreen_ = fullscreen;
    if (fullscreen)
    {
        style_ = os::kStylePopup;
        exStyle_ = os::kExStyleTopmost;
    }
    else
    {
        // A windowed style keeps exStyle_ at its default of 0.
        style_ = frame ? os::kStyleOverlappedWindow : os::kStylePopup;
    }
    windowRect_ = os::AdjustWindowRect(clientRect, style_, exStyle_);
    // Each offset is the client side minus the outer side. For example, client 100,100,900,700
    // inside outer 92,69,908,708 gives 8,31,-8,-8, and GetClientRect adds these back to the outer
    // rectangle.
    borderOffsets_ = {clientRect.left - windowRect_.left, clientRect.top - windowRect_.top,
                      clientRect.right - windowRect_.right, clientRect.bottom - windowRect_.bottom};

    os::WindowCreateInfo info;
    info.exStyle = exStyle_;
    info.className = GetClassName().ToUtf8();
    info.title = title.ToUtf8();
    info.style = style_;
    info.rect = windowRect_;
    info.fullScreen = fullscreen;
    {
        // Messages sent while the platform creates the window reach WindowProc with this window
        // current.
        ServedScope served(this);
        window_ = system_.CreateWindow(info);
        handle_ = window_.get();
    }
    system_.ShowCursor(false);
    if (window_) window_->AcceptFiles(true);
}

krWindow::~krWindow()
{
    window_.reset();
    handle_ = nullptr;
    // The platform window is destroyed first, and the last window's destruction unregisters the
    // class.
    if (--windowCount == 0) system_.UnregisterWindowClass(GetClassName().ToUtf8());
}

void krWindow::CentreOnDesktop(int32_t width, int32_t height)
{
    const os::WindowRect desktop = system_.GetDesktopRect();
    os::WindowRect client;
    // Centres against the desktop's right and bottom edges. A 1920 x 1080 desktop with 800 x 600
    // gives a client from 560,240 to 1360,840.
    client.left = (desktop.right - width) / 2;
    client.top = (desktop.bottom - height) / 2;
    client.right = client.left + width;
    client.bottom = client.top + height;
    windowRect_ = os::AdjustWindowRect(client, style_, exStyle_);
    if (window_) window_->Move(windowRect_, false);
}

void krWindow::Show()
{
    ServedScope served(this);
    if (window_) window_->Show();
}

void krWindow::PumpMessages()
{
    ServedScope served(this);
    os::WindowMessage message;
    while (system_.TakeMessage(message))
        system_.DispatchMessage(message);
}

bool krWindow::IsForeground() const
{
    return handle_ && handle_->IsForeground();
}

os::Window* krWindow::GetDeviceWindow() const
{
    return handle_;
}

void krWindow::BindWindowProc()
{
    // The lock stays held until UnbindWindowProc. Because it is not re-entrant, Show, PumpMessages
    // or another BindWindowProc in between would wait on it forever.
    windowLock.Lock();
    currentWindow = this;
}

void krWindow::UnbindWindowProc()
{
    currentWindow = nullptr;
    windowLock.Unlock();
}

os::WindowRect krWindow::GetClientRect() const
{
    return {windowRect_.left + borderOffsets_.left, windowRect_.top + borderOffsets_.top,
            windowRect_.right + borderOffsets_.right, windowRect_.bottom + borderOffsets_.bottom};
}

void krWindow::RefreshWindowRect()
{
    // Without a platform window, the stored rectangle stays as it was built.
    if (window_) windowRect_ = window_->GetRect();
}
