/*
 * Makes OpenGL contexts and switches between them. The shared context is made once through EGL
 * with no surface. A window context wraps what the window's maker hands over. A thread-local
 * pointer records which context was made current last on this thread, and the makers, MakeCurrent
 * and the destructor keep it in step. Before another context takes over, a window's context is
 * released, because otherwise its maker would skip making it current again later. Capabilities are
 * read only once a context is current, because the string and extension queries need one.
 */
#include "platform/gfxgl/GlContext.h"

#include "platform/window/Window.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace gfxgl
{
namespace
{

// The context made current last on this thread, so that a window's context is
// let go before another one takes over (its maker remembers what is current).
thread_local const GlContext* g_currentGlContext = nullptr;

} // namespace

void GlContext::ReleaseCurrentWindow()
{
    // Only a window's context needs releasing here; the shared EGL context is simply replaced by
    // the next eglMakeCurrent.
    if (g_currentGlContext && g_currentGlContext->windowContext_)
        g_currentGlContext->windowContext_->Release();
}

GlContext* GlContext::Shared(std::string& why)
{
    // These are function-local statics, so Make runs once even if several threads call. Every
    // later caller gets the same pointer and the same failure text, and the context is never
    // deleted.
    static std::string failure;
    static GlContext* const shared = Make(failure);
    why = failure;
    return shared;
}

GlContext* GlContext::Make(std::string& why)
{
    if (!epoxy_has_egl())
    {
        why = "no EGL library";
        return nullptr;
    }
    // This is asked with EGL_NO_DISPLAY, so it reads the client extensions that exist before any
    // display is opened.
    if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
    {
        why = "EGL offers no surfaceless platform";
        return nullptr;
    }
    EGLDisplay display =
        eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
    {
        why = "the EGL display cannot be opened";
        return nullptr;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = EGL_NO_CONTEXT;
    // eglBindAPI selects desktop OpenGL rather than OpenGL ES. With no-config contexts, no surface
    // config needs choosing; without that extension, context stays EGL_NO_CONTEXT and the branch
    // below fails.
    if (eglBindAPI(EGL_OPENGL_API) && epoxy_has_egl_extension(display, "EGL_KHR_no_config_context"))
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    // The current window context is let go before this one becomes current, so its maker knows to
    // make it current again later.
    ReleaseCurrentWindow();
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        // Whatever failed, the context and display opened above are closed again before returning.
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        why = "EGL gives no OpenGL 3.3 core context";
        return nullptr;
    }
    auto* c = new GlContext();
    c->display_ = display;
    c->context_ = context;
    // The record is set only once eglMakeCurrent has succeeded, so MakeCurrent's early return can
    // rely on it.
    g_currentGlContext = c;
    c->ReadCapabilities();
    return c;
}

std::unique_ptr<GlContext> GlContext::ForWindow(os::Window& window, std::string& why)
{
    return ForWindow(window, window.MakeGlContext(why), why);
}

std::unique_ptr<GlContext>
GlContext::ForWindow(const os::Window& window, std::unique_ptr<os::WindowGlContext> context, std::string& why)
{
    if (!context) return nullptr;
    ReleaseCurrentWindow();
    // The record is cleared before MakeCurrent is tried, so a failure leaves no stale pointer
    // behind.
    g_currentGlContext = nullptr;
    if (!context->MakeCurrent())
    {
        why = "the window's OpenGL context cannot be made current";
        return nullptr;
    }
    std::unique_ptr<GlContext> c(new GlContext());
    c->window_ = &window;
    c->windowContext_ = std::move(context);
    g_currentGlContext = c.get();
    // Windows' contexts are asked for a core 3.3 profile; a driver may still give less.
    if (epoxy_gl_version() < 33)
    {
        // c is destroyed on this return; its destructor clears the thread's record, which names
        // it, and releases the window context.
        why = "the window's OpenGL context is older than 3.3";
        return nullptr;
    }
    c->ReadCapabilities();
    return c;
}

GlContext::~GlContext()
{
    // Programs are deleted in the context that made them.
    MakeCurrent();
    programs_.Clear();
    // The record is cleared only when it names this context, so another context's entry survives.
    if (g_currentGlContext == this) g_currentGlContext = nullptr;
    if (windowContext_) windowContext_->Release();
}

void GlContext::ReadCapabilities()
{
    renderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // epoxy_gl_version gives ten times major plus minor, so 45 means 4.5, where clip control is
    // core.
    clipControl_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    // Depth runs 0..1 in clip space, as the device's programs write it.
    if (clipControl_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    s3tc_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    // Without anisotropic filtering, maxAnisotropy_ keeps its 1.0 default.
    if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
}

void GlContext::MakeCurrent() const
{
    if (windowContext_)
    {
        // Asked every time: the window's maker answers at once when it is current.
        if (g_currentGlContext != this) ReleaseCurrentWindow();
        windowContext_->MakeCurrent();
    }
    else
    {
        // Both the thread record and EGL's own current context are checked, so a context switched
        // elsewhere is made current again.
        if (g_currentGlContext == this && eglGetCurrentContext() == context_) return;
        ReleaseCurrentWindow();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    }
    g_currentGlContext = this;
}

void GlContext::Swap() const
{
    // The shared context has no window, so Swap does nothing and DrawableSize reports 0 by 0.
    if (windowContext_) windowContext_->Swap();
}

void GlContext::DrawableSize(int& width, int& height) const
{
    width = height = 0;
    if (windowContext_) windowContext_->DrawableSize(width, height);
}

} // namespace gfxgl
