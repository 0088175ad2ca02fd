#pragma once
// The start delays of an effect's timed components: a generator of its own, seeded
// from the squared distance of the effect to the world origin, so that two
// spawns of one file at one place start their components alike.
#include "engine/core/math/krMatrix.h"

#include <cstdint>

class krEffectStartDelays
{
public:
    explicit krEffectStartDelays(const krMatrix34& transform) : state_(Seed(transform)) {}

    // x² + y² + z² in single precision, truncated toward zero, its low 32 bits.
    // A sum that no 64-bit integer holds (huge, infinite or NaN) gives 0.
    static uint32_t Seed(const krMatrix34& transform)
    {
        const float x = transform.m[0][3];
        const float y = transform.m[1][3];
        const float z = transform.m[2][3];
        const double squared = double(x * x + y * y + z * z);
        if (!(squared >= 0.0 && squared < 9223372036854775808.0)) return 0;
        return uint32_t(uint64_t(int64_t(squared)));
    }

    // Start0 + (Start1 - Start0) × r, r from the next state; every record
    // advances the state once.
    float Next(float start0, float start1)
    {
        state_ = state_ * 1664525u + 1013904223u;
        const float r = float(state_) * (1.0f / 4294967296.0f);
        return start0 + (start1 - start0) * r;
    }

private:
    uint32_t state_;
};
