#pragma once
// A joystick over SDL: its first eight axes are X, Y, Z, the three rotations
// and the two sliders, its first four hats the points of view, its first 128
// buttons the buttons; velocities read 0. Records come from its own events.
#include "platform/input/SdlDevice.h"
#include "platform/input/SdlForceEffect.h"

namespace input
{

class SdlJoystick final : public SdlDevice<Joystick>
{
public:
    // Takes the opened joystick.
    SdlJoystick(SdlInputSystem& system, SDL_Joystick* joystick, JoystickInfo info);
    ~SdlJoystick() override;

    bool SetAxisRange(int32_t min, int32_t max) override;
    Result Poll() override;
    Result GetState(JoystickState& state) override;
    bool GetInfo(JoystickInfo& info) const override;
    std::unique_ptr<ForceEffect> CreateSpringEffect(const EffectParameters& parameters) override;

    // Lets the joystick go before the system stops; it then reads as unplugged.
    void Close();

private:
    void Translate(const SDL_Event& event) override;
    void OnReleased() override {}
    bool IsPresent() const override;

    SDL_Joystick* joystick_;
    SDL_JoystickID id_;
    JoystickInfo info_;
    int32_t rangeMin_ = 0; // the full unsigned 16-bit range until told otherwise
    int32_t rangeMax_ = 65535;
    std::shared_ptr<SdlHaptic> haptic_;
};

} // namespace input
