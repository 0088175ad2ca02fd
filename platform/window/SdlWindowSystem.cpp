/*
 * Runs the window layer on SDL2. SdlWindow wraps one SDL window and converts between the layer's
 * outer rectangles and SDL's client-area position and size. SdlWindowSystem starts the video
 * subsystem lazily, creates the windows and pumps SDL's event queue. Each pumped event goes first
 * to every registered observer and then to Translate. On the dummy and offscreen drivers keyboard
 * focus is tracked in assumedFocus_ rather than asked of SDL.
 */
#include "platform/window/SdlWindowSystem.h"

#include "platform/window/WindowConstants.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace os
{

SdlWindow::SdlWindow(WindowSystem& system, const WindowCreateInfo& info, SDL_Window* native)
    : Window(system, info), native_(native), id_(SDL_GetWindowID(native))
{
}

SdlWindow::~SdlWindow()
{
    // The SDL window belongs to this object; the base destructor then removes the window from the
    // system's list and queue.
    SDL_DestroyWindow(native_);
}

void SdlWindow::Show()
{
    SDL_ShowWindow(native_);
}

void SdlWindow::Minimise()
{
    SDL_MinimizeWindow(native_);
}

void SdlWindow::Move(const WindowRect& outer, bool /*repaint*/)
{
    // SDL places and sizes the client area, so the style's frame insets come off first. With an
    // overlapped style, outer (100,100)-(500,400) becomes client (108,131)-(492,392).
    const WindowRect client = ClientRectFromWindowRect(outer, GetStyle(), GetExStyle());
    SDL_SetWindowPosition(native_, client.left, client.top);
    // Clamped to 1 so that an outer rectangle no bigger than its frame gives a 1-by-1 window
    // rather than a zero or negative size.
    SDL_SetWindowSize(native_, std::max(client.Width(), 1), std::max(client.Height(), 1));
}

bool SdlWindow::ShowImage(const WindowImage& image)
{
    if (!IsShowableImage(image)) return false;
    SDL_Surface* target = SDL_GetWindowSurface(native_);
    if (!target) return false;
    // The words are read as XRGB, so whatever the alpha byte holds shows nothing.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.bits), image.width, image.height, 32, image.pitch, SDL_PIXELFORMAT_RGB888);
    if (!source) return false;
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    // Equal sizes take a plain copy; otherwise the picture is stretched over the whole surface.
    const bool sameSize = image.width == target->w && image.height == target->h;
    int result = sameSize ? SDL_BlitSurface(source, nullptr, target, nullptr)
                          : SDL_BlitScaled(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    // The source surface only wraps the caller's bytes, so freeing it leaves them alone. Success
    // needs both the blit and the surface update.
    return result == 0 && SDL_UpdateWindowSurface(native_) == 0;
}

bool SdlWindow::ShowsImages() const
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // A null driver name counts as a driver that shows pictures.
    return !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
}

void SdlWindow::SetIcon(const WindowIcon& icon)
{
    // An icon whose pixel vector holds fewer than width times height words is skipped rather than
    // handed to SDL.
    if (icon.IsEmpty() || icon.pixels.size() < size_t(icon.width) * size_t(icon.height)) return;
    // SDL copies the pixels.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width, icon.height,
                                           32, icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(native_, surface);
    SDL_FreeSurface(surface);
}

void SdlWindow::SetGammaRamp(const uint16_t* red, const uint16_t* green, const uint16_t* blue)
{
    // Drivers without gamma (the dummy one, some compositors) refuse it.
    SDL_SetWindowGammaRamp(native_, red, green, blue);
}

WindowRect SdlWindow::GetRect() const
{
    WindowRect client;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(native_, &client.left, &client.top);
    SDL_GetWindowSize(native_, &width, &height);
    client.right = client.left + width;
    client.bottom = client.top + height;
    // SDL reports the client area, so the nominal frame is added back, giving the same outer
    // rectangle that Move takes.
    return AdjustWindowRect(client, GetStyle(), GetExStyle());
}

SdlWindowSystem::~SdlWindowSystem()
{
    // Quits only what StartVideo's single successful SDL_InitSubSystem started.
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindowSystem::StartVideo()
{
    // At most one attempt is made. After a success or a failure the stored outcome is returned, so
    // a failing driver is not retried and error_ keeps its reason.
    if (videoStarted_ || videoFailed_) return videoStarted_;
    // The program handles its own stop signals (service mode); SDL must not
    // turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Window contexts through EGL, as the graphics layer's headless one is made.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error_ = SDL_GetError();
        videoFailed_ = true;
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These drivers give no window the keyboard, so from here on GetForegroundWindow answers from
    // assumedFocus_.
    focusFromEvents_ = driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
    // A cursor count changed before video started is applied now, since ApplyCursorVisibility does
    // nothing until then.
    ApplyCursorVisibility(IsCursorShown());
    SDL_StartTextInput();
    return true;
}

std::unique_ptr<Window> SdlWindowSystem::CreateNativeWindow(const WindowCreateInfo& info)
{
    if (!StartVideo()) return nullptr;
    const WindowRect client = ClientRectFromWindowRect(info.rect, info.style, info.exStyle);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (info.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Borderless unless both caption bits are set, so kStyleBorder alone or kStylePopup alone
    // gives no decorations.
    if ((info.style & kStyleCaption) != kStyleCaption) flags |= SDL_WINDOW_BORDERLESS;
    if (info.style & kStyleThickFrame) flags |= SDL_WINDOW_RESIZABLE;
    if (info.exStyle & kExStyleTopmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    const int width = std::max(client.Width(), 1), height = std::max(client.Height(), 1);
    // On a display the window can take a GL context; without a GL library it is made without.
    SDL_Window* native = nullptr;
    if (!focusFromEvents_)
        native = SDL_CreateWindow(info.title.c_str(), client.left, client.top, width, height,
                                  flags | SDL_WINDOW_OPENGL);
    if (!native) native = SDL_CreateWindow(info.title.c_str(), client.left, client.top, width, height, flags);
    if (!native)
    {
        error_ = SDL_GetError();
        return nullptr;
    }
    // On headless drivers the new window becomes the assumed focus when the stored id names no
    // live window, for example for the first window made.
    if (focusFromEvents_ && !FindWindow(assumedFocus_)) assumedFocus_ = SDL_GetWindowID(native);
    return std::make_unique<SdlWindow>(*this, info, native);
}

WindowRect SdlWindowSystem::GetDesktopRect()
{
    SDL_Rect bounds{};
    if (!StartVideo()) return {};
    // Display 0 is taken as the primary display.
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
    {
        error_ = SDL_GetError();
        return {};
    }
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

Window* SdlWindowSystem::GetForegroundWindow() const
{
    if (!videoStarted_) return nullptr;
    if (focusFromEvents_) return FindWindow(assumedFocus_);
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (!focus) return nullptr;
    return FindWindow(SDL_GetWindowID(focus));
}

SdlWindow* SdlWindowSystem::FindWindow(uint32_t id) const
{
    for (Window* window : GetWindows())
    {
        // Every listed window came from this system's CreateNativeWindow, which only makes
        // SdlWindow objects, so the downcast holds.
        auto* sdlWindow = static_cast<SdlWindow*>(window);
        if (sdlWindow->GetSdlId() == id) return sdlWindow;
    }
    return nullptr;
}

void SdlWindowSystem::ApplyCursorVisibility(bool visible)
{
    // Before video starts the setting lives only in the base's cursor count, and StartVideo
    // applies it later.
    if (videoStarted_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindowSystem::PollNativeEvents()
{
    if (!videoStarted_) return;
    SDL_Event event;
    // Drains every waiting event without blocking.
    while (SDL_PollEvent(&event))
    {
        // By index: an observer may add or remove observers.
        for (size_t i = 0; i < observers_.size(); ++i)
            observers_[i]->OnSdlEvent(event);
        Translate(event);
    }
}

void SdlWindowSystem::AddEventObserver(SdlEventObserver* observer)
{
    // Null and already-added observers are ignored, so each observer is called once per event.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void SdlWindowSystem::RemoveEventObserver(SdlEventObserver* observer)
{
    // Removing an observer that was never added does nothing.
    std::erase(observers_, observer);
}

} // namespace os
