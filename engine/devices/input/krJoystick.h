#pragma once
// One joystick of the input device (wheels and pads included): its 26 values
// (0 to 1) in the order of the joystick key codes, its 128 buttons, this
// frame's records and its force effects. The active joystick answers the
// joystick key codes 200000-200131.
#include "platform/input/Devices.h"

#include <array>
#include <memory>
#include <vector>

class krInputHost;

class krJoystick
{
public:
    static constexpr int32_t kFirstCode = 200000;
    static constexpr int32_t kLastCode = 200131;
    static constexpr int32_t kValueCount = 26;
    static constexpr uint32_t kBufferSize = 32;

    explicit krJoystick(std::unique_ptr<input::Joystick> device) : device_(std::move(device)) {}

    // Joystick index for the console lines; the spring starts at set-up.
    void SetUp(int32_t index, os::Window* window);
    // Reads the state and this frame's records; buttons, hats and axes past half
    // way run "KeyInput(<code>)".
    void Update(krInputHost* host);
    // Unacquires and lets the device and its effects go.
    void Release();

    float GetValue(int32_t code) const;
    bool WasPressed(int32_t code) const;
    bool WasReleased(int32_t code) const;

    // False when the device cannot tell.
    bool GetInfo(input::JoystickInfo& info) const;
    // The handles of krForceEffect keep them weakly: they go with the joystick.
    const std::vector<std::shared_ptr<input::ForceEffect>>& GetEffects() const { return effects_; }

private:
    void ReadState();
    void ReadRecords(krInputHost* host);
    void SetPov(uint32_t data, krInputHost* host);
    // "KeyInput(<code>)" for each of the codes first to last whose value is past half way.
    void RunPastHalfWay(int32_t first, int32_t last, krInputHost* host) const;

    std::unique_ptr<input::Joystick> device_;
    std::array<float, kValueCount> values_{};
    std::array<uint8_t, input::kJoystickButtonCount> buttons_{};
    std::array<input::Record, kBufferSize> events_{};
    uint32_t eventCount_ = 0;
    std::vector<std::shared_ptr<input::ForceEffect>> effects_;
};
