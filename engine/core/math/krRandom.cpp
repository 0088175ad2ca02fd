#include "engine/core/math/krRandom.h"

#include "engine/core/math/krMath.h"

#include <cmath>

namespace
{

thread_local uint32_t randomState = 1;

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
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int>((randomState >> 16) & 0x7FFF);
}

float RandomFloat(float a, float b)
{
    const float r = static_cast<float>(RandomInt());
    const float step = (b - a) / 32767.0f;
    return r * step + a;
}

krVertex RandomVector(float minLength, float maxLength)
{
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
        const float half = 0.5f * RandomFloat(min, max);
        const float s = std::sin(half);
        const krQuaternion turn{axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f,
                                std::cos(half)};
        out = turn * out;
    }
}
