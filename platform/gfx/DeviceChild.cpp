/*
 * Standalone device objects add one to the core's live count when built and remove it when
 * destroyed; parts share their owner's core uncounted.
 */
#include "platform/gfx/DeviceChild.h"

#include "platform/gfx/DeviceCore.h"

namespace gfx
{

DeviceChild::DeviceChild(std::shared_ptr<DeviceCore> core)
    : core_(std::move(core)), id_(NextObjectId()), part_(false)
{
    core_->CountObject(+1);
}

DeviceChild::DeviceChild(const DeviceChild& owner)
    : RefCounted(&owner), core_(owner.core_), id_(NextObjectId()), part_(true)
{
}

DeviceChild::~DeviceChild()
{
    if (!part_) core_->CountObject(-1);
}

} // namespace gfx
