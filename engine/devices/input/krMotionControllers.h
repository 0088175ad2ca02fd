#pragma once
// The pair of motion controllers of the input device (0 left, 1 right), read
// through the vendor library when the input system has one: buttons, triggers
// and thumb sticks as key codes 300000-301104, and the right controller's
// rotation as steering, 302200 left and 302201 right. While the library runs
// its own controller set-up, its messages go to the scripts.
#include "engine/core/math/krVertex.h"
#include "platform/input/MotionLibrary.h"

#include <array>
#include <cstdint>

class krInputHost;

class krMotionControllers
{
public:
    static constexpr int32_t kFirstCode = 300000;
    static constexpr int32_t kLastCode = 399999;

    // Null: no library, and every code answers 0.
    explicit krMotionControllers(input::MotionLibrary* library) : library_(library) {}

    bool IsLoaded() const { return library_ != nullptr; }
    // Starts the library and reads the steering settings.
    void Init();
    // One frame: set-up messages, or buttons, trigger and rotation.
    void Update(krInputHost* host);
    // Straight ahead is where the right controller points now.
    void Calibrate();
    void Exit();

    float GetValue(int32_t code) const;
    bool WasPressed(int32_t code) const;
    bool WasReleased(int32_t code) const;

    const krVertex& GetCalibration() const { return calibration_; }

private:
    static constexpr int32_t kButtonCount = 7;

    bool UpdateSetUp(krInputHost* host);
    void UpdateButtons(krInputHost* host);
    void UpdateRotation();
    // Left or right rotation value, now (or before this frame's update).
    float Rotation(int32_t index, bool before) const;

    input::MotionLibrary* library_;
    std::array<std::array<uint8_t, kButtonCount>, 2> buttons_{};
    float left_ = 0.0f;
    float right_ = 0.0f;
    float previousLeft_ = 0.0f;
    float previousRight_ = 0.0f;
    krVertex calibration_ = krVertex::UnitZ;
    float steerPower_ = 1.0f;
    float steerMaxAngle_ = 40.0f;
};
