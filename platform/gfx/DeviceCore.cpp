#include "platform/gfx/DeviceCore.h"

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
