#pragma once
// Force effects over SDL's haptics, opened from a joystick. A spring is one SDL
// condition effect; its gain goes to the device's gain where the device has
// one, else it scales the spring's coefficients.
#include "platform/input/Devices.h"

#include <SDL_haptic.h>

#include <memory>

namespace input
{

// The haptic device of one joystick; it closes with its joystick, and effects
// that outlive it then do nothing.
class SdlHaptic
{
public:
    explicit SdlHaptic(SDL_Haptic* haptic);
    ~SdlHaptic() { Close(); }
    SdlHaptic(const SdlHaptic&) = delete;
    SdlHaptic& operator=(const SdlHaptic&) = delete;

    SDL_Haptic* Get() const { return haptic_; }
    bool Supports(unsigned int feature) const { return (features_ & feature) != 0; }
    void Close();

private:
    SDL_Haptic* haptic_;
    unsigned int features_;
};

// SDL's spring for the parameters: offsets and magnitudes from the nominal
// range onto SDL's, the coefficients scaled by the gain where asked.
SDL_HapticCondition SdlSpringFrom(const EffectParameters& parameters, bool scaleByGain);

class SdlSpringEffect final : public ForceEffect
{
public:
    // Null when the device has no springs or refuses this one.
    static std::unique_ptr<ForceEffect> Create(std::shared_ptr<SdlHaptic> haptic,
                                               const EffectParameters& parameters);
    ~SdlSpringEffect() override;

    Result Start(uint32_t iterations) override;
    bool GetParameters(EffectParameters& parameters) const override;
    bool SetParameters(const EffectParameters& parameters, uint32_t changes) override;

private:
    SdlSpringEffect(std::shared_ptr<SdlHaptic> haptic, int effect, const EffectParameters& parameters);
    bool Apply();

    std::shared_ptr<SdlHaptic> haptic_;
    int effect_;
    EffectParameters parameters_;
};

} // namespace input
