#pragma once
// An in-process window system that tests drive: they queue messages and drops,
// choose the foreground window and the desktop, make creation fail, and read
// back what the code under test did to its windows.
#include "platform/window/WindowSystem.h"

#include <functional>

namespace os
{

class ScriptedWindow : public Window
{
public:
    ScriptedWindow(WindowSystem& system, const WindowCreateInfo& info)
        : Window(system, info), rect_(info.rect)
    {
    }

    void Show() override { shown_ = true; }
    void Move(const WindowRect& outer, bool repaint) override;
    WindowRect GetRect() const override { return rect_; }
    // Keeps a copy of the picture.
    bool ShowImage(const WindowImage& image) override;
    // Keeps a copy.
    void SetIcon(const WindowIcon& icon) override { icon_ = icon; }
    const WindowIcon& GetIcon() const { return icon_; }
    // Keeps the red channel.
    void SetGammaRamp(const uint16_t* red, const uint16_t*, const uint16_t*) override
    {
        gammaRed_.assign(red, red + 256);
    }
    const std::vector<uint16_t>& GetGammaRed() const { return gammaRed_; }
    void Minimise() override { ++minimiseCount_; }
    int GetMinimiseCount() const { return minimiseCount_; }
    // The test's own GL context for the window; without one the window has none.
    using GlContextMaker = std::function<std::unique_ptr<WindowGlContext>()>;
    void SetGlContextMaker(GlContextMaker maker) { glContextMaker_ = std::move(maker); }
    std::unique_ptr<WindowGlContext> MakeGlContext(std::string& why) override;

    bool IsShown() const { return shown_; }
    int GetMoveCount() const { return moveCount_; }
    bool GetLastMoveRepainted() const { return lastMoveRepainted_; }
    // The user moved or sized the window (no message is queued for it).
    void SetRect(const WindowRect& outer) { rect_ = outer; }
    // The last picture shown: its words row after row, without padding.
    const std::vector<uint32_t>& GetShownPixels() const { return shownPixels_; }
    int GetShownWidth() const { return shownWidth_; }
    int GetShownHeight() const { return shownHeight_; }
    int GetShowCount() const { return showCount_; }

private:
    WindowRect rect_;
    int minimiseCount_ = 0;
    bool shown_ = false;
    int moveCount_ = 0;
    bool lastMoveRepainted_ = false;
    std::vector<uint32_t> shownPixels_;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    int showCount_ = 0;
    WindowIcon icon_;
    std::vector<uint16_t> gammaRed_;
    GlContextMaker glContextMaker_;
};

class ScriptedWindowSystem : public WindowSystem
{
public:
    bool RegisterWindowClass(const WindowClass& windowClass) override;
    bool UnregisterWindowClass(std::string_view name) override;

    // Records the message and answers with the chosen result.
    intptr_t DefaultWindowProcedure(Window* window, uint32_t message, uintptr_t wParam,
                                    intptr_t lParam) override;
    WindowRect GetDesktopRect() override { return desktop_; }
    Window* GetForegroundWindow() const override { return foreground_; }

    void SetDesktopRect(const WindowRect& rect) { desktop_ = rect; }
    // Kept as given: set it back to null before that window goes.
    void SetForegroundWindow(Window* window) { foreground_ = window; }
    // The next creations fail, as without a display.
    void SetCreationFails(bool fails) { creationFails_ = fails; }

    void SetDefaultResult(intptr_t result) { defaultResult_ = result; }
    // The messages the default procedure answered, oldest first.
    const std::vector<WindowMessage>& GetDefaultHandled() const { return defaultHandled_; }
    void ClearDefaultHandled() { defaultHandled_.clear(); }

    int GetRegisterCalls() const { return registerCalls_; }
    // A copy of the class registered last.
    const WindowClass& GetLastClass() const { return lastClass_; }
    int GetUnregisterCalls() const { return unregisterCalls_; }
    // The last window made, or null once it is gone.
    ScriptedWindow* GetLastWindow() const;

protected:
    std::unique_ptr<Window> CreateNativeWindow(const WindowCreateInfo& info) override;
    void PollNativeEvents() override {}
    void ApplyCursorVisibility(bool) override {}

private:
    WindowRect desktop_{0, 0, 1920, 1080};
    Window* foreground_ = nullptr;
    bool creationFails_ = false;
    intptr_t defaultResult_ = 0;
    std::vector<WindowMessage> defaultHandled_;
    int registerCalls_ = 0;
    int unregisterCalls_ = 0;
    WindowClass lastClass_;
};

} // namespace os
