#pragma once
// A backend that executes the device's draws and clears in place of the CPU
// rasteriser (the OpenGL backend lives on a rung above). The device's bytes stay
// the truth: whatever the backend draws into a surface it brings back before
// anyone reads or writes the surface's bytes, and it uploads a surface again
// once its content version has moved on. A draw or clear it declines goes to
// the rasteriser, after the backend gave back what that draw touches.
#include "platform/gfx/Types.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace os
{
class Window;
}

namespace gfx
{

class BaseTexture;
class Buffer;
class Surface;
namespace raster
{
struct DrawCall;
}

class DrawBackend
{
public:
    virtual ~DrawBackend() = default;

    // True when the backend drew the draw (shader draws included).
    virtual bool Draw(const raster::DrawCall& call) = 0;
    // The device's targets and depth (any may be null) are about to be
    // cleared: a backend may make them current once, for the clears and the
    // draws after them.
    virtual void BeforeClear(const std::array<Surface*, 4>& /*targets*/, Surface* /*depth*/) {}
    virtual bool ClearColor(Surface& target, const Rect& rect, uint32_t argb) = 0;
    virtual bool ClearDepth(Surface& depth, const Rect& rect, bool clearDepth, float z, bool clearStencil,
                            uint32_t stencil) = 0;
    // A validated copy (StretchRect, GetRenderTargetData) that the backend
    // makes itself, where it holds the source's newest pixels; false leaves it
    // to the CPU.
    virtual bool Copy(const Surface& source, const Rect& sourceRect, Surface& dest, const Rect& destRect,
                      TextureFilter filter) = 0;
    // The surface's bytes are about to be read or written: they must hold what
    // the backend drew into it.
    virtual void BeforeAccess(const Surface& surface) = 0;
    virtual void Forget(const Surface& surface) = 0;
    virtual void Forget(const BaseTexture& texture) = 0;
    virtual void Forget(const Buffer& buffer) = 0;
    // The lower levels of a texture with automatic mip maps follow its top level now.
    virtual void GenerateMips(const BaseTexture& /*texture*/) {}
    // Draws made while a counter is open add the samples that pass to it.
    virtual void OpenCounter(const std::shared_ptr<std::atomic<uint64_t>>& counter) = 0;
    virtual void CloseCounter(const std::shared_ptr<std::atomic<uint64_t>>& counter) = 0;
    // A counter is about to be read: every draw made so far has added to it.
    virtual void SettleCounters() = 0;
    // A fence behind everything the backend was given so far (0: it keeps
    // none), whether the work before it is done (`flush` first sends what
    // waits to be sent), and its end.
    virtual uint64_t InsertFence() = 0;
    virtual bool FenceDone(uint64_t fence, bool flush) = 0;
    virtual void ForgetFence(uint64_t fence) = 0;
    // Shows the back buffer in the window itself (a buffer swap); false leaves
    // the device to show its bytes.
    virtual bool Present(const Surface& /*backBuffer*/, os::Window* /*window*/) { return false; }
};

// Makes the backend of a new device for the window it presents in (may be
// null); null leaves the device on the rasteriser.
using DrawBackendMaker = std::function<std::unique_ptr<DrawBackend>(os::Window* window)>;

} // namespace gfx
