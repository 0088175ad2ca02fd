#pragma once
// Base of every object that a device creates and that holds memory: surfaces,
// textures and buffers. It knows its pool and usage, books its bytes against the
// device's memory budgets.
#include "platform/gfx/DeviceChild.h"
#include "platform/gfx/Types.h"

namespace gfx
{

class Resource : public DeviceChild
{
public:
    ResourceType GetType() const { return type_; }
    Pool GetPool() const { return pool_; }
    uint32_t GetUsage() const { return usage_; }
    uint32_t SetPriority(uint32_t priority);
    uint32_t GetPriority() const { return priority_; }
    // Asks for the resource to be made resident: always so without a video card.
    void PreLoad() {}

protected:
    // A resource of its own: books `bytes` in its pool.
    Resource(std::shared_ptr<DeviceCore> core, ResourceType type, Pool pool, uint32_t usage, uint64_t bytes);
    // A part of `owner` (a texture level): shares the owner's count and bookings.
    Resource(const Resource& owner, ResourceType type);
    ~Resource() override;

private:
    ResourceType type_;
    Pool pool_;
    uint32_t usage_;
    uint64_t bytes_ = 0;
    uint32_t priority_ = 0;
};

} // namespace gfx
