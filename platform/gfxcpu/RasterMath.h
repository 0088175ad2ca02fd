#pragma once
// Small numeric helpers of the rasteriser: exact integer division, 8-bit colour
// products, and float-to-integer conversions that stay defined for any input
// (NaN, infinities, values far out of range).
#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx::raster
{

// Pixels per tile edge; a span never crosses a tile, so it holds at most this many.
constexpr int kTileSize = 64;
constexpr int kMaxSpan = kTileSize;
// Sub-pixel bits of snapped vertex positions.
constexpr int kSubPixelBits = 8;
constexpr int64_t kSubPixel = int64_t(1) << kSubPixelBits;

inline int64_t FloorDiv(int64_t a, int64_t b) // b > 0
{
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// round(x * y / 255) for x, y in 0..255.
inline uint32_t Mul255(uint32_t x, uint32_t y)
{
    uint32_t p = x * y + 128;
    return (p + (p >> 8)) >> 8;
}

inline int32_t Clamp255(int32_t v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// x clamped into [lo, hi]; NaN gives lo.
inline float ClampFloat(float x, float lo, float hi)
{
    if (!(x >= lo)) return lo;
    return x > hi ? hi : x;
}

inline double ClampDouble(double x, double lo, double hi)
{
    if (!(x >= lo)) return lo;
    return x > hi ? hi : x;
}

// A 0..1 channel as a byte, rounded; NaN gives 0.
inline uint16_t UnitToByte(float x)
{
    return uint16_t(ClampFloat(x, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Nearest integer of x clamped to +-2^30; NaN gives 0.
inline int32_t RoundClamped(float x)
{
    constexpr float kLimit = 1073741824.0f;
    if (!(x == x)) return 0;
    x = x < -kLimit ? -kLimit : (x > kLimit ? kLimit : x);
#if defined(__SSE2__)
    return _mm_cvtss_si32(_mm_set_ss(x)); // one instruction; ties to even like nearbyint
#else
    return int32_t(std::nearbyint(x));
#endif
}

inline bool IsFinite(float x)
{
    return x - x == 0.0f;
}

} // namespace gfx::raster
