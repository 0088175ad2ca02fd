#pragma once
// The keyboard over SDL's key events. Auto-repeat is dropped: a key gives one
// record when it goes down and one when it comes up. The key states are the
// device's own, from the events it took, so events pushed into SDL's queue
// count like typed ones.
#include "platform/input/SdlDevice.h"

#include <array>

namespace input
{

class SdlKeyboard final : public SdlDevice<Keyboard>
{
public:
    using SdlDevice::SdlDevice;

    bool GetKeyName(uint32_t scanCode, std::string& name) const override;

private:
    void Translate(const SDL_Event& event) override;
    void OnReleased() override { down_.fill(false); }

    std::array<bool, kKeyCount> down_{};
};

} // namespace input
