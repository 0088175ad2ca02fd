// The OpenGL context of an SDL window: made through EGL (the system asks SDL
// for it), like the headless context, so that one GL dispatch serves both.
#include "platform/window/SdlWindowSystem.h"

#include <SDL.h>

namespace os
{
namespace
{

class SdlGlContext final : public WindowGlContext
{
public:
    SdlGlContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~SdlGlContext() override
    {
        Release();
        SDL_GL_DeleteContext(context_);
    }

    bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    void Release() override
    {
        if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
    }
    void Swap() override { SDL_GL_SwapWindow(window_); }
    void DrawableSize(int& width, int& height) const override
    {
        SDL_GL_GetDrawableSize(window_, &width, &height);
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

} // namespace

std::unique_ptr<WindowGlContext> SdlWindow::MakeGlContext(std::string& why)
{
    if (!(SDL_GetWindowFlags(native_) & SDL_WINDOW_OPENGL)) return Window::MakeGlContext(why);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(native_);
    if (!context)
    {
        why = SDL_GetError();
        return nullptr;
    }
    return std::make_unique<SdlGlContext>(native_, context);
}

} // namespace os
