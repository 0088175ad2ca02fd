#include "game/world/krWorldStepperStandIn.h"

#include "engine/core/config/krVariables.h"

#include <cmath>

float krWorldStepper::GetStepLength() const
{
    const float stepsPerSecond = krVariables.Get(u"StepSize").GetFloat(60.0f) * float(speedMultiplier);
    // A step that would not move the clock forward would never end a catch-up.
    if (!(stepsPerSecond > 0.0f) || !std::isfinite(stepsPerSecond)) return 1.0f / 60.0f;
    return 1.0f / stepsPerSecond;
}

int32_t krWorldStepper::Advance(float time)
{
    if (std::isfinite(time)) accumulator += time;
    const float stepLength = GetStepLength();
    int32_t steps = 0;
    while (accumulator > 0.0f)
    {
        if (step) step(stepLength);
        accumulator -= stepLength;
        ++steps;
    }
    return steps;
}
