#pragma once
// Base of every object a device creates: it shares the device's bookkeeping and
// carries a serial id that the device's log and draw records use to name it.
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"

#include <cstdint>
#include <memory>

namespace gfx
{

class DeviceCore;

class DeviceChild : public RefCounted
{
public:
    // Unique for the life of the process; 0 is never used.
    uint64_t Id() const { return id_; }

protected:
    // An object of its own: counted among the device's live objects.
    explicit DeviceChild(std::shared_ptr<DeviceCore> core);
    // A part of `owner`: shares the owner's count and is not counted itself.
    explicit DeviceChild(const DeviceChild& owner);
    ~DeviceChild() override;

    DeviceCore& Core() const { return *core_; }
    const std::shared_ptr<DeviceCore>& CorePtr() const { return core_; }
    bool IsPart() const { return part_; }

private:
    std::shared_ptr<DeviceCore> core_;
    uint64_t id_;
    bool part_;
};

} // namespace gfx
