#pragma once
// What the car's drivers hand it: the controls it drives with, how old they
// are, and whether they may reach it now. Every driver writes them through
// the car's one entry for controls.
#include "game/car/state/net/krCarWireRecords.h"

#include <cstdint>

struct krCarInputs
{
    krCarControls controls;
    float inputAge = 0.0f;
    uint8_t inputReceived = 0;
    uint8_t inputLocked = 0;
    uint8_t aiHandling = 0;
};
