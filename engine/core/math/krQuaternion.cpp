#include "engine/core/math/krQuaternion.h"

#include <bit>
#include <cstdint>

namespace
{

// The reciprocal of two Newton steps from the bit-pattern estimate of 1/sqrt(v).
// Every step is a float operation in this order: the worked results (the
// identity's 1.0000044) depend on it.
float ApproximateSqrt(float v)
{
    const uint32_t bits = 0x5F375A86u - (std::bit_cast<uint32_t>(v) >> 1);
    float y = std::bit_cast<float>(bits);
    const float half = 0.5f * v;
    y = y * (1.5f - half * y * y);
    y = y * (1.5f - half * y * y);
    return 1.0f / y;
}

} // namespace

krQuaternion& krQuaternion::FromMatrix(const float (*m)[4])
{
    const float t = m[0][0] + m[1][1] + m[2][2];
    enum class Case
    {
        W,
        X,
        Y,
        Z
    };
    // Strict tests: a tie goes to the later case of each test.
    Case which;
    if (t >= 0.0f)
        which = Case::W;
    else if (m[1][1] > m[0][0])
        which = m[2][2] > m[1][1] ? Case::Z : Case::Y;
    else
        which = m[2][2] > m[0][0] ? Case::Z : Case::X;

    float v = 0.0f;
    switch (which)
    {
    case Case::W:
        v = t + 1.0f;
        break;
    case Case::X:
        v = m[0][0] + 1.0f - m[1][1] - m[2][2];
        break;
    case Case::Y:
        v = m[1][1] + 1.0f - m[2][2] - m[0][0];
        break;
    case Case::Z:
        v = m[2][2] + 1.0f - m[0][0] - m[1][1];
        break;
    }
    const float s = ApproximateSqrt(v);
    const float h = 0.5f * s;
    const float k = 0.5f / s;
    switch (which)
    {
    case Case::W:
        *this = {(m[2][1] - m[1][2]) * k, (m[0][2] - m[2][0]) * k, (m[1][0] - m[0][1]) * k, h};
        break;
    case Case::X:
        *this = {h, (m[0][1] + m[1][0]) * k, (m[2][0] + m[0][2]) * k, (m[2][1] - m[1][2]) * k};
        break;
    case Case::Y:
        *this = {(m[0][1] + m[1][0]) * k, h, (m[1][2] + m[2][1]) * k, (m[0][2] - m[2][0]) * k};
        break;
    case Case::Z:
        *this = {(m[2][0] + m[0][2]) * k, (m[1][2] + m[2][1]) * k, h, (m[1][0] - m[0][1]) * k};
        break;
    }
    return *this;
}
