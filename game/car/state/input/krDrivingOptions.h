#pragma once
// The options a human driver's step reads, as typed values: parsed from the
// engine's variables when those changed, not looked up by name at every step.
#include <cstdint>

class krPropertyTable;

struct krDrivingOptions
{
    // "AnalogControl" not 0.
    bool analog = false;
    // "InputDevice0" is a keyboard or one of the two known pads, which bring
    // their own dead zone: no dead zone, sensitivity 1.
    bool deviceDeadZone = false;
    // "SteeringDeadzone" (0) and "SteeringSensitivity" (1) as steering uses them.
    float deadZone = 0.0f;
    float sensitivity = 1.0f;
    // "NumCameraModes", 3 when missing or not above 0.
    int32_t cameraModes = 3;
};

class krDrivingOptionsReader
{
public:
    // Read again when the table changed since the last read (or is another table).
    const krDrivingOptions& Get(const krPropertyTable& settings);

private:
    krDrivingOptions options_;
    uint32_t readAt_ = 0;
    const krPropertyTable* readFrom_ = nullptr;
};
