/*
 * Implements the bookkeeping shared by a device and its objects: process-wide ids, atomic memory
 * bookings and live counts, and the hazard checks run before a resource is accessed or destroyed.
 * Those checks first notify the draw backend. They then finish the CPU draw queue only when its
 * pending batch touches the resource, judged by comparing the batch number stamped on the surface
 * or texture with the queue's current batch.
 */
#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/Buffers.h"

#include "platform/gfx/DrawBackend.h"
#include "platform/gfx/DrawCall.h"
#include "platform/gfx/DrawQueue.h"
#include "platform/gfx/Texture.h"

namespace gfx
{

namespace
{

// Only 2D and cube levels can be drawn into.
void GiveBackLevels(DrawBackend& backend, const BaseTexture& texture)
{
    const uint32_t levels = texture.Params().levels;
    if (texture.GetType() == ResourceType::Texture)
    {
        const auto& t = static_cast<const Texture&>(texture);
        for (uint32_t l = 0; l < levels; ++l)
            if (const Surface* s = t.Level(l)) backend.BeforeAccess(*s);
    }
    else if (texture.GetType() == ResourceType::CubeTexture)
    {
        const auto& t = static_cast<const CubeTexture&>(texture);
        for (uint32_t face = 0; face < 6; ++face)
            for (uint32_t l = 0; l < levels; ++l)
                if (const Surface* s = t.Level(CubeFace(face), l)) backend.BeforeAccess(*s);
    }
}

} // namespace

uint64_t NextObjectId()
{
    // Starting at 1 keeps 0 free for "no object"; relaxed order suffices because fetch_add alone
    // guarantees each value is handed out once.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// A null injector is replaced by a default one, so failures is never null.
DeviceCore::DeviceCore(std::shared_ptr<FailureInjector> f, uint64_t videoMemory, uint64_t systemMemory)
    : failures(f ? std::move(f) : std::make_shared<FailureInjector>()), videoBudget_(videoMemory),
      systemBudget_(systemMemory)
{
}

DeviceCore::~DeviceCore() = default;

void DeviceCore::BeforeAccess(const Surface& surface, bool write)
{
    if (backend) backend->BeforeAccess(surface);
    if (!raster || !raster->Pending()) return;
    const uint64_t batch = raster->Batch();
    const BaseTexture* texture = surface.Container();
    // A read waits only if the pending batch draws into this surface; a write also waits if that
    // batch samples the surface's texture.
    if (surface.DrawBatch() == batch || (write && texture && texture->SampleBatch() == batch))
        raster->Finish();
}

void DeviceCore::BeforeSampledWrite(const BaseTexture& texture)
{
    if (raster && raster->Pending() && texture.SampleBatch() == raster->Batch()) raster->Finish();
}

void DeviceCore::BeforeDestroy(const Surface& surface)
{
    if (backend) backend->Forget(surface);
    if (raster && raster->Pending() && surface.DrawBatch() == raster->Batch()) raster->Finish();
}

void DeviceCore::BeforeDestroy(const BaseTexture& texture)
{
    // A texture being destroyed first waits for draws that sample it, then is dropped from the
    // queue by id and from the backend.
    BeforeSampledWrite(texture);
    if (raster) raster->ForgetTexture(texture.Id());
    if (backend) backend->Forget(texture);
}

void DeviceCore::BeforeDestroy(const Buffer& buffer)
{
    if (backend) backend->Forget(buffer);
}

void DeviceCore::BeforeCpuDraw(const raster::DrawCall& call)
{
    if (!backend) return;
    // Both the render target and the depth surface are reclaimed from the backend before the CPU
    // touches them.
    for (const Surface* s : {call.target, call.depth})
        if (s) backend->BeforeAccess(*s);
    for (const BaseTexture* t : call.textures)
        if (t) GiveBackLevels(*backend, *t);
}

Result DeviceCore::CheckBudget(Pool pool, uint64_t bytes) const
{
    if (pool == Pool::Default)
        return bytes > videoBudget_ - std::min(videoBudget_, VideoBytes()) ? Result::OutOfVideoMemory
                                                                           : Result::Ok;
    return bytes > systemBudget_ - std::min(systemBudget_, SystemBytes()) ? Result::OutOfMemory : Result::Ok;
}

void DeviceCore::Book(Pool pool, uint64_t bytes)
{
    (pool == Pool::Default ? videoBytes_ : systemBytes_).fetch_add(bytes);
    // Each default-pool booking also counts one live object, so Book and Unbook must pair per
    // resource.
    if (pool == Pool::Default) liveDefaultPool_.fetch_add(1);
}

void DeviceCore::Unbook(Pool pool, uint64_t bytes)
{
    (pool == Pool::Default ? videoBytes_ : systemBytes_).fetch_sub(bytes);
    if (pool == Pool::Default) liveDefaultPool_.fetch_sub(1);
}

} // namespace gfx
