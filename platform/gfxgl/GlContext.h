#pragma once
// An OpenGL 3.3 core context. The process's shared one is made through EGL on
// Mesa's surfaceless platform, which needs no display (llvmpipe in CI, the
// GPU's driver on a desktop): devices without a window of their own draw
// through it into framebuffer objects. A device whose window offers a context
// gets one of its own and presents with a buffer swap. Everything runs on the
// thread that made the context.
#include "platform/gfxgl/GlPrograms.h"
#include "platform/window/WindowGlContext.h"

#include <memory>
#include <string>

namespace os
{
class Window;
}

namespace gfxgl
{

class GlContext
{
public:
    // The context, made on first use and kept until the process ends; null
    // when none can be made, with the reason in `why`.
    static GlContext* Shared(std::string& why);
    // The context of a window; null (and the reason) where it has none.
    static std::unique_ptr<GlContext> ForWindow(os::Window& window, std::string& why);
    // A window context given by its maker (tests hand in their own).
    static std::unique_ptr<GlContext>
    ForWindow(const os::Window& window, std::unique_ptr<os::WindowGlContext> context, std::string& why);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    void MakeCurrent() const;
    const std::string& Renderer() const { return renderer_; }
    // Depth from 0 to 1 as the device has it (ARB_clip_control).
    bool ClipControl() const { return clipControl_; }
    bool S3tc() const { return s3tc_; }
    float MaxAnisotropy() const { return maxAnisotropy_; }
    // Linked programs live as long as the context: every device's backend shares them.
    GlPrograms& Programs() const { return programs_; }

    // The window whose default framebuffer this context draws into; null for the shared one.
    const os::Window* Window() const { return window_; }
    // Shows the default framebuffer in the window.
    void Swap() const;
    void DrawableSize(int& width, int& height) const;

private:
    GlContext() = default;
    static GlContext* Make(std::string& why);
    // What the context offers, read once it is current.
    void ReadCapabilities();
    // Lets go of the current context when it is a window's: its maker
    // remembers it as current and would not make it current again.
    static void ReleaseCurrentWindow();

    void* display_ = nullptr;
    void* context_ = nullptr;
    const os::Window* window_ = nullptr;
    std::unique_ptr<os::WindowGlContext> windowContext_;
    std::string renderer_;
    bool clipControl_ = false;
    bool s3tc_ = false;
    float maxAnisotropy_ = 1.0f;
    mutable GlPrograms programs_; // destroyed before the window's context goes
};

} // namespace gfxgl
