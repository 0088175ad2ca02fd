#pragma once
// The device's queue of the draws and clears no backend took: the CPU
// rasteriser (platform/gfxcpu) implements it, and a factory makes one for each
// device it creates. The queue may hold work back; the device finishes it
// before anyone reads or writes the bytes that work touches.
#include "platform/gfx/Types.h"

#include <atomic>
#include <functional>
#include <memory>

namespace gfx
{

class Surface;

namespace raster
{
struct DrawCall;
using Counter = std::shared_ptr<std::atomic<uint64_t>>;
} // namespace raster

class DrawQueue
{
public:
    virtual ~DrawQueue() = default;

    // `threads` shade at once (0: one per core).
    virtual void SetThreads(uint32_t threads) = 0;
    virtual uint32_t Threads() const = 0;

    virtual bool Pending() const = 0;
    // The serial of the queued batch; surfaces and textures it uses carry it.
    virtual uint64_t Batch() const = 0;
    // Shades everything queued.
    virtual void Finish() = 0;

    virtual void Draw(const raster::DrawCall& call) = 0;
    // Clears a rectangle of a colour target to an A8R8G8B8 colour, and/or of
    // a depth surface to a depth and stencil.
    virtual void ClearColor(Surface& target, const Rect& rect, uint32_t argb) = 0;
    virtual void ClearDepth(Surface& depth, const Rect& rect, bool clearDepth, float z, bool clearStencil,
                            uint32_t stencil) = 0;

    // Draws queued while a counter is open add the samples that pass to it.
    virtual void OpenCounter(const raster::Counter& counter) = 0;
    virtual void CloseCounter(const raster::Counter& counter) = 0;

    // Lets go of what was resolved for draws that sample this texture.
    virtual void ForgetTexture(uint64_t textureId) = 0;
};

// Makes the queue of a new device with `threads` shading threads.
using DrawQueueMaker = std::function<std::unique_ptr<DrawQueue>(uint32_t threads)>;

} // namespace gfx
