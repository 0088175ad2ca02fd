// A device whose window offers a GL context draws through that context and
// presents with a buffer swap. The test's window context is an EGL pbuffer on
// the surfaceless display, whose default framebuffer the test reads back.
#include "GlTestSupport.h"

#include "tests/platform/window/ScriptedCanvasWindow.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

using namespace gltest;

namespace
{

// Adapts an EGL pbuffer to the window's GL context interface. width and height are what
// DrawableSize reports, and swaps points at a counter the test owns, which is raised by one on
// each Swap.
struct PbufferWindowContext final : os::WindowGlContext
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    int width = 0, height = 0;
    int* swaps = nullptr;

    // Unbinding comes first because the surface and context about to be destroyed may still be
    // current on this thread.
    ~PbufferWindowContext() override
    {
        Release();
        eglDestroySurface(display, surface);
        eglDestroyContext(display, context);
    }
    bool MakeCurrent() override { return eglMakeCurrent(display, surface, surface, context); }
    // Unbinds only when this context is the current one, so any other context bound on the thread
    // stays in place.
    void Release() override
    {
        if (eglGetCurrentContext() == context)
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    // A pbuffer swap shows nothing, so the counter is how the test learns that Present went
    // through this context.
    void Swap() override
    {
        eglSwapBuffers(display, surface);
        ++*swaps;
    }
    void DrawableSize(int& w, int& h) const override { w = width, h = height; }
};

// Returns nullptr when no config offers a pbuffer, desktop GL and 8-bit red, green and blue, or
// when surface or context creation fails.
std::unique_ptr<os::WindowGlContext> MakePbufferContext(int width, int height, int& swaps)
{
    auto c = std::make_unique<PbufferWindowContext>();
    // The surfaceless Mesa platform needs no display server.
    c->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(c->display, configAttributes, &config, 1, &found) || found == 0) return nullptr;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    c->surface = eglCreatePbufferSurface(c->display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        3,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    // The bound API decides what kind of context eglCreateContext makes, so desktop GL must be
    // bound before the core 3.3 request.
    eglBindAPI(EGL_OPENGL_API);
    c->context = eglCreateContext(c->display, config, EGL_NO_CONTEXT, contextAttributes);
    if (c->surface == EGL_NO_SURFACE || c->context == EGL_NO_CONTEXT) return nullptr;
    c->width = width, c->height = height;
    c->swaps = &swaps;
    return c;
}

// The window's picture, rows top first, as A8R8G8B8 words.
std::vector<uint32_t> WindowPixels(os::WindowGlContext& context, int width, int height)
{
    // Reading the default framebuffer needs this pbuffer's context to be current. Release then
    // leaves the thread unbound.
    context.MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    std::vector<uint32_t> rows(size_t(width) * size_t(height));
    // GL_BGRA bytes read into 32-bit words give 0xAARRGGBB on a little-endian host.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    std::vector<uint32_t> top(rows.size());
    // glReadPixels returns the bottom row first, so GL row y goes to row height-1-y. With height
    // 64, GL row 0 lands in row 63.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.begin() + ptrdiff_t(y) * width, width,
                    top.begin() + ptrdiff_t(height - 1 - y) * width);
    context.Release();
    return top;
}

} // namespace

TEST(GlWindow, PresentSwapsTheWindowsOwnContextAndShowsNoReadBack)
{
    os::ScriptedWindowSystem system;
    std::unique_ptr<os::Window> window = MakeCanvasWindow(system, 64, 32);
    ASSERT_NE(window, nullptr);
    auto* scripted = system.GetLastWindow();
    int swaps = 0;
    os::WindowGlContext* made = nullptr;
    // The drawable is twice the back buffer: the picture is scaled into it.
    scripted->SetGlContextMaker(
        [&]
        {
            // The pbuffer is 128 by 64 for a 64 by 32 back buffer, so each canvas pixel covers 2
            // by 2 window pixels.
            auto c = MakePbufferContext(128, 64, swaps);
            made = c.get();
            return c;
        });
    {
        Canvas c(Backend::Gl, 64, 32, gfx::Format::X8R8G8B8, window.get());
        ASSERT_NE(made, nullptr) << "no pbuffer context";
        // Canvas pixels 0..16 by 0..8 scale to window pixels 0..32 by 0..16, which puts window
        // pixel (4, 4) in red.
        c.Rect(0, 0, 16, 8, 0xFFFF0000u);    // top left
        c.Rect(48, 24, 64, 32, 0xFF0000FFu); // bottom right
        c->EndScene();
        ASSERT_EQ(c->Present(), gfx::Result::Ok);
        EXPECT_EQ(swaps, 1);
        // A show count of zero means the picture was not read back and handed to the window.
        EXPECT_EQ(scripted->GetShowCount(), 0);
        EXPECT_EQ(c.gl->Declined(), 0u);
        const std::vector<uint32_t> shown = WindowPixels(*made, 128, 64);
        // Only the low 24 bits are compared, because alpha carries no meaning in an X8R8G8B8 back
        // buffer.
        EXPECT_EQ(shown[size_t(4) * 128 + 4] & 0xFFFFFF, 0xFF0000u);
        // The blue rectangle, 48..64 by 24..32, scales to 96..128 by 48..64. Row 60, column 124
        // lies inside it.
        EXPECT_EQ(shown[size_t(60) * 128 + 124] & 0xFFFFFF, 0x0000FFu);
        // Window pixel (64, 32) is canvas pixel (32, 16), outside both rectangles, so it stays
        // black.
        EXPECT_EQ(shown[size_t(32) * 128 + 64] & 0xFFFFFF, 0u);
        // The device's bytes still come back on demand.
        EXPECT_EQ(c.Pixel(2, 2), 0xFFFF0000u);
        EXPECT_EQ(c.Pixel(60, 30), 0xFF0000FFu);
        // Another device on the shared context draws between this one's frames.
        Canvas other(Backend::Gl);
        other.Rect(0, 0, 8, 8, 0xFF00FF00u);
        EXPECT_EQ(other.Pixel(4, 4), 0xFF00FF00u);
        c->BeginScene();
        c.Rect(0, 0, 64, 32, 0xFF00FF00u);
        c->EndScene();
        ASSERT_EQ(c->Present(), gfx::Result::Ok);
        EXPECT_EQ(swaps, 2);
        EXPECT_EQ(WindowPixels(*made, 128, 64)[0] & 0xFFFFFF, 0x00FF00u);
    }
    // A window without a context of its own gets its pictures read back.
    scripted->SetGlContextMaker({});
    // With the maker cleared, the window has no GL context of its own, so Present reads the
    // picture back and calls Show once.
    Canvas plain(Backend::Gl, 64, 32, gfx::Format::X8R8G8B8, window.get());
    plain.Rect(0, 0, 16, 8, 0xFFFF0000u);
    plain->EndScene();
    ASSERT_EQ(plain->Present(), gfx::Result::Ok);
    EXPECT_EQ(scripted->GetShowCount(), 1);
    EXPECT_EQ(scripted->GetShownPixels()[0] & 0xFFFFFF, 0xFF0000u);
}
