#pragma once
// The window layer over SDL2. SDL's video subsystem starts with the first window
// or desktop query; where no video driver works (a machine without a display and
// without SDL_VIDEODRIVER=dummy), windows are not made and the reason is kept.
// At most one of these should exist: SDL has one event queue per process.
#include "platform/window/WindowSystem.h"

#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace os
{

// Sees every SDL event the pump takes, before the window layer turns it into
// messages. Other layers (input) read their events this way, so that SDL's one
// queue has one reader.
class SdlEventObserver
{
public:
    virtual void OnSdlEvent(const SDL_Event& event) = 0;

protected:
    ~SdlEventObserver() = default;
};

class SdlWindow : public Window
{
public:
    SdlWindow(WindowSystem& system, const WindowCreateInfo& info, SDL_Window* native);
    ~SdlWindow() override;

    void Show() override;
    void Minimise() override;
    // SDL never repaints by itself, so repaint changes nothing.
    void Move(const WindowRect& outer, bool repaint) override;
    WindowRect GetRect() const override;
    void* GetNativeHandle() const override { return native_; }
    // Through the window's own surface, without a renderer.
    bool ShowImage(const WindowImage& image) override;
    bool ShowsImages() const override;
    // Only windows made for a display (not SDL's dummy or offscreen driver) have one.
    std::unique_ptr<WindowGlContext> MakeGlContext(std::string& why) override;
    void SetIcon(const WindowIcon& icon) override;
    // SDL puts the display's own ramp back when the window goes.
    void SetGammaRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue) override;

    SDL_Window* GetSdlWindow() const { return native_; }
    uint32_t GetSdlId() const { return id_; }

private:
    SDL_Window* native_;
    uint32_t id_;
};

class SdlWindowSystem : public WindowSystem
{
public:
    SdlWindowSystem() = default;
    ~SdlWindowSystem() override;

    // Starts SDL's video subsystem once; false when it cannot run.
    bool StartVideo();
    // Why the last SDL call failed.
    const std::string& GetError() const { return error_; }

    WindowRect GetDesktopRect() override;
    // Drivers without a desktop (dummy, offscreen) give no window the keyboard;
    // there a window counts as in front from its creation until it loses the
    // focus, and again when it gains it.
    Window* GetForegroundWindow() const override;

    // Observers are called in the order added; each must be removed before it goes.
    void AddEventObserver(SdlEventObserver* observer);
    void RemoveEventObserver(SdlEventObserver* observer);

protected:
    std::unique_ptr<Window> CreateNativeWindow(const WindowCreateInfo& info) override;
    void PollNativeEvents() override;
    void ApplyCursorVisibility(bool visible) override;

private:
    // A drop of several files arrives as begin, one event per file, complete.
    struct PendingDrop
    {
        uint32_t windowId = 0;
        std::vector<std::string> paths;
    };

    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_Event& event);
    void TranslateKey(const SDL_Event& event);
    void TranslateText(const SDL_Event& event);
    void TranslateMouse(const SDL_Event& event);
    void TranslateDrop(const SDL_Event& event);
    SdlWindow* FindWindow(uint32_t id) const;

    bool videoStarted_ = false;
    bool videoFailed_ = false;
    bool focusFromEvents_ = false;
    uint32_t assumedFocus_ = 0; // SDL window id, where focusFromEvents_
    std::string error_;
    std::vector<PendingDrop> pendingDrops_;
    std::vector<SdlEventObserver*> observers_;
};

// The process's own SDL window system, made on first use; GetWindowSystem
// answers it while no other system is installed.
SdlWindowSystem& GetSdlWindowSystem();

} // namespace os
