#pragma once
// One top-level window of a WindowSystem. Its messages go to the procedure of
// the class it was made with; its owner deletes it, which also drops the
// messages still queued for it.
#include "platform/window/WindowFrame.h"
#include "platform/window/WindowGlContext.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace os
{

class Window;
class WindowSystem;

// Answers one message; the result goes back to whoever sent it.
using WindowProcedure = intptr_t (*)(Window* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// A picture in 32-bit words (A8R8G8B8; the alpha byte is not shown), rows
// `pitch` bytes apart.
struct WindowImage
{
    const uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

// Has pixels, and rows long enough for its width.
bool IsShowableImage(const WindowImage& image);

// A window class's icon: A8R8G8B8 words, row after row without padding. An
// empty icon leaves the system's default.
struct WindowIcon
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool IsEmpty() const { return pixels.empty() || width <= 0 || height <= 0; }
};

struct WindowCreateInfo
{
    uint32_t exStyle = 0;
    std::string className;
    std::string title; // UTF-8
    uint32_t style = 0;
    WindowRect rect; // outer rectangle
    // The window covers its display. A top-most popup says so on the desktop
    // system; other backends need to be told.
    bool fullScreen = false;
};

class Window
{
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    virtual void Show() = 0;
    // Places the outer rectangle; repaint false leaves drawing to the next frame.
    virtual void Move(const WindowRect& outer, bool repaint) = 0;
    // The outer rectangle as the window stands now.
    virtual WindowRect GetRect() const = 0;
    // What a renderer presents into; null where there is nothing to present to.
    virtual void* GetNativeHandle() const { return nullptr; }
    // Shows the picture over the client area, scaled when the sizes differ;
    // false for an empty picture or where nothing can be shown.
    virtual bool ShowImage(const WindowImage& image);
    // Whether a picture shown in it can be seen: a window of a driver without a
    // screen (SDL's dummy or offscreen one) shows nobody, so nobody need make it.
    virtual bool ShowsImages() const { return true; }
    // An OpenGL 3.3 core context of the client area; null, with the reason in
    // `why`, where the window has no GL surface (headless drivers, tests).
    virtual std::unique_ptr<WindowGlContext> MakeGlContext(std::string& why);
    // The icon the system shows for the window; a backend that cannot show
    // one ignores it.
    virtual void SetIcon(const WindowIcon& /*icon*/) {}
    // The display's gamma ramp while the window shows, 256 entries a channel;
    // best effort: a backend or display that cannot take one ignores it.
    virtual void SetGammaRamp(const uint16_t* /*red*/, const uint16_t* /*green*/, const uint16_t* /*blue*/) {}
    // Shrinks the window to the task bar; a backend without one ignores it.
    virtual void Minimise() {}

    // The window that takes the user's keyboard input.
    bool IsForeground() const;
    // Files dropped on a window that does not accept them are discarded.
    void AcceptFiles(bool accept) { acceptsFiles_ = accept; }
    bool AcceptsFiles() const { return acceptsFiles_; }

    bool IsFullScreen() const { return info_.fullScreen; }
    uint32_t GetStyle() const { return info_.style; }
    uint32_t GetExStyle() const { return info_.exStyle; }
    const std::string& GetTitle() const { return info_.title; }
    const std::string& GetClassName() const { return info_.className; }
    WindowSystem& GetSystem() const { return system_; }
    WindowProcedure GetProcedure() const { return procedure_; }

protected:
    Window(WindowSystem& system, const WindowCreateInfo& info) : system_(system), info_(info) {}

private:
    friend class WindowSystem;

    WindowSystem& system_;
    WindowCreateInfo info_;
    WindowProcedure procedure_ = nullptr;
    bool acceptsFiles_ = false;
};

} // namespace os
