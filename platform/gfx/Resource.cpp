/*
 * Books a resource's bytes in its pool on construction and unbooks them on destruction. Parts
 * built from an owner book nothing and leave bytes_ at zero.
 */
#include "platform/gfx/Resource.h"

#include "platform/gfx/DeviceCore.h"

namespace gfx
{

Resource::Resource(std::shared_ptr<DeviceCore> core, ResourceType type, Pool pool, uint32_t usage,
                   uint64_t bytes)
    : DeviceChild(std::move(core)), type_(type), pool_(pool), usage_(usage), bytes_(bytes)
{
    Core().Book(pool_, bytes_);
}

Resource::Resource(const Resource& owner, ResourceType type)
    : DeviceChild(owner), type_(type), pool_(owner.pool_), usage_(owner.usage_)
{
}

Resource::~Resource()
{
    // Only non-part resources unbook; a part's bytes_ is zero, and its owner holds the booking.
    if (!IsPart()) Core().Unbook(pool_, bytes_);
}

uint32_t Resource::SetPriority(uint32_t priority)
{
    uint32_t old = priority_;
    // Only managed resources take part in the residency order.
    if (pool_ == Pool::Managed) priority_ = priority;
    return old;
}

} // namespace gfx
