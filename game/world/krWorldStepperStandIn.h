#pragma once
// Stand-in for the world's fixed-step clock until the world stepper is built:
// the accumulator, the step length and Advance; what one step runs is given by
// the game layer. Delete when krWorldStepper lands.
#include <cstdint>
#include <functional>

class krWorldStepper
{
public:
    // Adds the time, then runs steps while the accumulator is above 0; the
    // remainder, 0 or below, carries over. Returns the number of steps run.
    int32_t Advance(float time);
    // 1 / ("StepSize", 60 when missing, times the speed multiplier).
    float GetStepLength() const;

    float accumulator = 0.0f;
    // The world clock's speed multiplier (steps per second = "StepSize" times it).
    int32_t speedMultiplier = 1;
    // One world step of the given length.
    std::function<void(float stepLength)> step;
};
