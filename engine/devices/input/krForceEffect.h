#pragma once
// A force-feedback handle on one joystick, made by krInput::CreateForceEffect;
// the caller owns it. A handle without a joystick, or whose joystick has gone
// since, does nothing.
class krForceEffect
{
public:
    virtual ~krForceEffect() = default;

    virtual void Enable() = 0;
    virtual void Disable() = 0;
    // Where the springs rest, -1 to 1; apply false keeps the value for the next
    // call that applies.
    virtual void SetOffset(float offset, bool apply) = 0;
    // How strong the springs are, 0 to 1.
    virtual void SetGain(float gain, bool apply) = 0;
};
