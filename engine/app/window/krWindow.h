#pragma once
// The engine's one top-level window. Start-up makes it hidden before the video
// device, the main loop pumps its messages once per pass, and the engine frame
// asks it whether the program is in front. The shared window procedure answers
// a few messages itself, lets listeners (krWindowListener.h) take the ones they
// claim, and turns files dropped on the window into script calls.
//
// Process-wide: the window count (the platform window class lives while it is
// above 0), and the current window that the procedure serves, set under the
// window lock during creation, Show, PumpMessages and between BindWindowProc and
// UnbindWindowProc. The lock is not re-entrant. Main thread only.
#include "engine/app/window/krWindowBase.h"
#include "engine/core/base/krString.h"
#include "engine/devices/input/krInputWindow.h"
#include "platform/window/WindowFrame.h"

#include <cstdint>
#include <memory>

namespace os
{
class WindowSystem;
}

class krWindow : public krWindowBase, public krInputWindow
{
public:
    static constexpr uint32_t kClassStyle = 0x23; // redraw on resize, own device context

    // clientRect in screen pixels. The window is made hidden, on the installed
    // window system (os::GetWindowSystem); it hides the cursor and accepts files.
    krWindow(const krString& title, const os::WindowRect& clientRect, bool fullscreen, bool frame);
    // Also destroys the platform window.
    ~krWindow() override;
    krWindow(const krWindow&) = delete;
    krWindow& operator=(const krWindow&) = delete;

    void CentreOnDesktop(int32_t width, int32_t height) override;
    void Show() override;
    void PumpMessages() override;
    os::Window* GetHandle() const override { return handle_; }
    bool IsForeground() const override;
    os::Window* GetDeviceWindow() const override;

    // Keep this window served while a loop other than PumpMessages takes its
    // messages; the lock stays taken until UnbindWindowProc.
    void BindWindowProc();
    void UnbindWindowProc();

    static intptr_t WindowProc(os::Window* handle, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Outer rectangle in screen pixels.
    const os::WindowRect& GetWindowRect() const override { return windowRect_; }
    // Client minus outer rectangle, side by side, taken at construction.
    const os::WindowRect& GetBorderOffsets() const override { return borderOffsets_; }
    // The window rectangle plus the border offsets.
    os::WindowRect GetClientRect() const override;
    // Reads the outer rectangle back from the platform (after the user moved it).
    void RefreshWindowRect();
    bool IsFullscreen() const override { return fullscreen_; }
    uint32_t GetStyle() const { return style_; }
    uint32_t GetExStyle() const { return exStyle_; }

    // The mission editor opens ".krScript" files dropped on the window while it
    // runs (true: opened); it installs its opener when it starts. Without one,
    // such files are loaded as scripts.
    using MissionEditorOpener = bool (*)(const krString& path);
    static void SetMissionEditorOpener(MissionEditorOpener opener);

    static const krString& GetClassName();
    static int32_t GetWindowCount();
    static krWindow* GetCurrentWindow();

private:
    class ServedScope;

    static void HandleDroppedFiles(os::WindowSystem& system, uintptr_t drop);

    os::WindowRect windowRect_;
    os::WindowRect borderOffsets_;
    bool fullscreen_ = false;
    os::Window* handle_ = nullptr;
    uint32_t style_ = 0;
    uint32_t exStyle_ = 0;
    os::WindowSystem& system_;
    std::unique_ptr<os::Window> window_;
};
