#pragma once
// The force-feedback handle of one joystick: it steers the joystick's springs
// as long as the joystick lives, and does nothing without one.
#include "engine/devices/input/krForceEffect.h"
#include "platform/input/Devices.h"

#include <memory>
#include <vector>

class krJoystickForceEffect final : public krForceEffect
{
public:
    using Effects = std::vector<std::weak_ptr<input::ForceEffect>>;

    // No effects: a handle without a joystick.
    explicit krJoystickForceEffect(Effects effects) : effects_(std::move(effects)) {}

    // The flag has no further effect.
    void Enable() override { enabled_ = true; }
    void Disable() override { enabled_ = false; }
    // The springs' rest position: the whole part of offset x 10000, within -10000..10000.
    void SetOffset(float offset, bool apply) override;
    // The springs' gain: the whole part of gain x 10000, within 0..10000.
    void SetGain(float gain, bool apply) override;

    bool IsEnabled() const { return enabled_; }
    float GetOffset() const { return offset_; }
    float GetGain() const { return gain_; }

private:
    // Reads each live effect's parameters, changes them and writes them back.
    template <class Change> void ChangeEach(uint32_t changes, bool apply, Change change);

    Effects effects_;
    bool enabled_ = false;
    float offset_ = 10.0f;
    float gain_ = 10.0f;
};
