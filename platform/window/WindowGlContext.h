#pragma once
// An OpenGL context that draws into a window's client area: its default
// framebuffer is what the window shows after a swap.
namespace os
{

class WindowGlContext
{
public:
    virtual ~WindowGlContext() = default;

    // False when the context cannot be made current on this thread.
    virtual bool MakeCurrent() = 0;
    // Leaves no context of the window current, so that another one can be.
    virtual void Release() = 0;
    virtual void Swap() = 0;
    // The client area in pixels.
    virtual void DrawableSize(int& width, int& height) const = 0;
};

} // namespace os
