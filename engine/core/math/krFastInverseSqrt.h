#pragma once
// 1/sqrt(v) from the bit-pattern estimate and two Newton steps, in single
// precision. Every step is a float operation in this order: worked results
// (the identity quaternion's w = 1.0000044) depend on it. 0 gives a huge finite
// value, not infinity, so a zero vector scaled by it stays zero.
#include <bit>
#include <cstdint>

inline float krFastInverseSqrt(float v)
{
    const uint32_t bits = 0x5F375A86u - (std::bit_cast<uint32_t>(v) >> 1);
    float y = std::bit_cast<float>(bits);
    const float half = 0.5f * v;
    y = y * (1.5f - half * y * y);
    y = y * (1.5f - half * y * y);
    return y;
}
