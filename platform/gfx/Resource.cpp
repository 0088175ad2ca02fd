#include "platform/gfx/Resource.h"

#include "platform/gfx/DeviceCore.h"

namespace gfx
{

Resource::Resource(std::shared_ptr<DeviceCore> core, ResourceType type, Pool pool, uint32_t usage,
                   uint64_t bytes)
    : core_(std::move(core)), type_(type), pool_(pool), usage_(usage), bytes_(bytes), id_(NextObjectId()),
      counted_(true)
{
    core_->Book(pool_, bytes_, pool_ == Pool::Default);
}

Resource::Resource(const Resource& owner, ResourceType type)
    : RefCounted(&owner), core_(owner.core_), type_(type), pool_(owner.pool_), usage_(owner.usage_),
      id_(NextObjectId())
{
}

Resource::~Resource()
{
    if (counted_) core_->Unbook(pool_, bytes_, pool_ == Pool::Default);
}

uint32_t Resource::SetPriority(uint32_t priority)
{
    uint32_t old = priority_;
    // Only managed resources take part in the residency order.
    if (pool_ == Pool::Managed) priority_ = priority;
    return old;
}

} // namespace gfx
