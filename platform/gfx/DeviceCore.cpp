#include "platform/gfx/DeviceCore.h"

#include "platform/gfx/Rasterizer.h"
#include "platform/gfx/Texture.h"

namespace gfx
{

uint64_t NextObjectId()
{
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

DeviceCore::DeviceCore(std::shared_ptr<FailureInjector> f, uint64_t videoMemory, uint64_t systemMemory)
    : failures(f ? std::move(f) : std::make_shared<FailureInjector>()), videoBudget_(videoMemory),
      systemBudget_(systemMemory)
{
}

DeviceCore::~DeviceCore() = default;

void DeviceCore::BeforeAccess(const Surface& surface, bool write)
{
    if (!raster || !raster->Pending()) return;
    const uint64_t batch = raster->Batch();
    const BaseTexture* texture = surface.Container();
    if (surface.DrawBatch() == batch || (write && texture && texture->SampleBatch() == batch))
        raster->Finish();
}

void DeviceCore::BeforeSampledWrite(const BaseTexture& texture)
{
    if (raster && raster->Pending() && texture.SampleBatch() == raster->Batch()) raster->Finish();
}

void DeviceCore::BeforeDestroy(const Surface& surface)
{
    if (raster && raster->Pending() && surface.DrawBatch() == raster->Batch()) raster->Finish();
}

void DeviceCore::BeforeDestroy(const BaseTexture& texture)
{
    BeforeSampledWrite(texture);
    if (raster) raster->ForgetTexture(texture.Id());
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
    if (pool == Pool::Default) liveDefaultPool_.fetch_add(1);
}

void DeviceCore::Unbook(Pool pool, uint64_t bytes)
{
    (pool == Pool::Default ? videoBytes_ : systemBytes_).fetch_sub(bytes);
    if (pool == Pool::Default) liveDefaultPool_.fetch_sub(1);
}

} // namespace gfx
