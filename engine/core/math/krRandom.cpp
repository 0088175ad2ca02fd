/*
 * A multiply-and-add generator over 32-bit state: the free functions share one thread-local state,
 * each krRandomSequence steps its own, and floats map one 15-bit draw linearly onto [a, b].
 */
#include "engine/core/math/krRandom.h"

#include "engine/core/math/krMath.h"

#include <cmath>

namespace
{

thread_local uint32_t randomState = 1;

int NextRandomInt(uint32_t& state)
{
    // Unsigned overflow wraps, giving the mod 2^32 step.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

float RandomFloatFrom(int draw, float a, float b)
{
    // Draw 0 gives a and draw 32767 gives b; for [0, 1] the step is about 3.05e-5.
    const float step = (b - a) / 32767.0f;
    return static_cast<float>(draw) * step + a;
}

} // namespace

void SeedRandom(uint32_t seed)
{
    randomState = seed;
}

uint32_t GetRandomState()
{
    return randomState;
}

int RandomInt()
{
    return NextRandomInt(randomState);
}

float RandomFloat(float a, float b)
{
    return RandomFloatFrom(RandomInt(), a, b);
}

int krRandomSequence::NextInt()
{
    return NextRandomInt(state_);
}

float krRandomSequence::NextFloat(float a, float b)
{
    return RandomFloatFrom(NextInt(), a, b);
}

krVertex RandomVector(float minLength, float maxLength)
{
    // Three draws in this order, azimuth, polar, length; reordering them changes the vectors a
    // seed yields.
    const float azimuth = RandomFloat(0.0f, TwoPi);
    const float polar = RandomFloat(0.0f, Pi);
    const float length = RandomFloat(minLength, maxLength);
    const float sinPolar = std::sin(polar);
    return {length * std::cos(azimuth) * sinPolar, length * std::sin(azimuth) * sinPolar,
            length * std::cos(polar), 0.0f};
}

void RandomRotation(krQuaternion& out, float min, float max)
{
    out = krQuaternion::Identity;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Half the angle, since a turn by theta is (sin(theta/2) axis, cos(theta/2)).
        const float half = 0.5f * RandomFloat(min, max);
        const float s = std::sin(half);
        const krQuaternion turn{axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f,
                                std::cos(half)};
        out = turn * out;
    }
}
