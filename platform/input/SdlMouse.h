#pragma once
// The mouse over SDL's mouse events: movement, buttons 0 to 4 (left, right,
// middle, X1, X2) and the wheel at 120 per notch. Exclusive, it holds the
// pointer in relative mode while acquired (full screen).
#include "platform/input/SdlDevice.h"

#include <array>

namespace input
{

class SdlMouse final : public SdlDevice<Device>
{
public:
    using SdlDevice::SdlDevice;
    ~SdlMouse() override;

private:
    void Translate(const SDL_Event& event) override;
    void OnAcquired() override;
    void OnReleased() override;

    std::array<bool, kMouseButtonCount> down_{};
    bool relative_ = false;
};

} // namespace input
