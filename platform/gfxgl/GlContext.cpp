#include "platform/gfxgl/GlContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

namespace gfxgl
{

GlContext* GlContext::Shared(std::string& why)
{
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
    if (eglBindAPI(EGL_OPENGL_API) && epoxy_has_egl_extension(display, "EGL_KHR_no_config_context"))
        context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT || !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    {
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        why = "EGL gives no OpenGL 3.3 core context";
        return nullptr;
    }
    auto* c = new GlContext();
    c->display_ = display;
    c->context_ = context;
    c->renderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    c->clipControl_ = epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control");
    // Depth runs 0..1 in clip space, as the device's programs write it.
    if (c->clipControl_) glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    c->s3tc_ = epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc");
    if (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &c->maxAnisotropy_);
    return c;
}

void GlContext::MakeCurrent() const
{
    if (eglGetCurrentContext() != context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
}

} // namespace gfxgl
