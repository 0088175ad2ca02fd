#pragma once
// What the car's drivers hand it: the controls it drives with, how old they
// are, and whether they may reach it now. Every driver writes them through
// the car's one entry for controls.
#include "game/car/state/net/krCarWireRecords.h"

#include <cstdint>

// The fields, reached only by the car and by tests' set-ups (krCarInternals).
struct krCarInputsFields
{
    krCarControls controls;
    float inputAge = 0.0f;
    uint8_t inputReceived = 0;
    uint8_t inputLocked = 0;
    uint8_t aiHandling = 0;
};

class krCarInputs : private krCarInputsFields
{
public:
    const krCarControls& Controls() const { return controls; }
    float InputAge() const { return inputAge; }
    uint8_t InputReceived() const { return inputReceived; }
    uint8_t InputLocked() const { return inputLocked; }
    uint8_t AiHandling() const { return aiHandling; }

private:
    friend class krNewCar;
    friend struct krCarInternals;
};
