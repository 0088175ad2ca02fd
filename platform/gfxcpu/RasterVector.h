#pragma once
// Colour arithmetic on two A8R8G8B8 pixels at once: the words' bytes (blue,
// green, red, alpha of the first pixel, then of the second) widened to eight
// 16-bit lanes; four pixels travel as one 16-byte vector of words. The
// compiler's generic vectors turn these into SIMD where the machine has it and
// into plain code elsewhere.
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx::raster
{

using U16x8 = uint16_t __attribute__((vector_size(16)));
using U8x8 = uint8_t __attribute__((vector_size(8)));
using U32x4 = uint32_t __attribute__((vector_size(16)));

// Lane order within a pixel.
constexpr int kLaneBlue = 0;
constexpr int kLaneGreen = 1;
constexpr int kLaneRed = 2;
constexpr int kLaneAlpha = 3;

// The alpha lanes of a pixel pair, as a selection mask.
inline const U16x8 kAlphaLanes{0, 0, 0, 0xFFFF, 0, 0, 0, 0xFFFF};

inline U16x8 Splat16(uint16_t v)
{
    return U16x8{v, v, v, v, v, v, v, v};
}

// Two pixel words, first in the low lanes.
inline U16x8 Widen(uint64_t twoWords)
{
#if defined(__SSE2__) && defined(__x86_64__) // one unpack; the generic conversion takes several shuffles
    return (U16x8)_mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(twoWords)), _mm_setzero_si128());
#else
    U8x8 bytes;
    std::memcpy(&bytes, &twoWords, 8);
    return __builtin_convertvector(bytes, U16x8);
#endif
}

inline U16x8 LoadPair(const uint32_t* words)
{
    uint64_t v;
    std::memcpy(&v, words, 8);
    return Widen(v);
}

inline U16x8 LoadPair(uint32_t first, uint32_t second)
{
    return Widen(uint64_t(first) | uint64_t(second) << 32);
}

// Lanes must hold 0..255.
inline uint64_t Narrow(U16x8 v)
{
#if defined(__SSE2__) && defined(__x86_64__) // lanes in range saturate to themselves
    return uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16((__m128i)v, (__m128i)v)));
#else
    U8x8 bytes = __builtin_convertvector(v, U8x8);
    uint64_t out;
    std::memcpy(&out, &bytes, 8);
    return out;
#endif
}

inline U32x4 QuadOf(uint32_t word)
{
    return U32x4{word, word, word, word};
}

// Four pixel words from memory, and back.
inline U32x4 LoadQuad(const uint8_t* p)
{
    U32x4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void StoreQuad(uint8_t* p, U32x4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// Four words as two pairs, first pixels first.
inline void WidenQuad(U32x4 words, U16x8& first, U16x8& second)
{
#if defined(__SSE2__) && defined(__x86_64__)
    first = (U16x8)_mm_unpacklo_epi8((__m128i)words, _mm_setzero_si128());
    second = (U16x8)_mm_unpackhi_epi8((__m128i)words, _mm_setzero_si128());
#else
    uint64_t halves[2];
    std::memcpy(halves, &words, sizeof halves);
    first = Widen(halves[0]);
    second = Widen(halves[1]);
#endif
}

// Lanes must hold 0..255.
inline U32x4 NarrowQuad(U16x8 first, U16x8 second)
{
#if defined(__SSE2__) && defined(__x86_64__)
    return (U32x4)_mm_packus_epi16((__m128i)first, (__m128i)second);
#else
    const uint64_t halves[2] = {Narrow(first), Narrow(second)};
    U32x4 words;
    std::memcpy(&words, halves, sizeof words);
    return words;
#endif
}

inline void StorePair(uint32_t* words, U16x8 v)
{
    const uint64_t n = Narrow(v);
    std::memcpy(words, &n, 8);
}

// round(x / 255) per lane (halves up), for lanes up to 65407; the same as
// ((x + 128) * 257) >> 16, one multiply where the machine has it.
inline U16x8 Div255(U16x8 x)
{
    const U16x8 t = x + 128;
#if defined(__SSE2__)
    return (U16x8)_mm_mulhi_epu16((__m128i)t, _mm_set1_epi16(257));
#else
    return (t + (t >> 8)) >> 8;
#endif
}

// round(a * b / 255) per lane, for lanes of 0..255.
inline U16x8 Mul255(U16x8 a, U16x8 b)
{
    return Div255(a * b);
}

// Each pixel's alpha in all four of its lanes.
inline U16x8 SplatAlpha(U16x8 v)
{
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}

inline U16x8 Complement(U16x8 v)
{
    return Splat16(255) - v;
}

// Lanes where `mask` is all ones take `a`, the others `b`.
inline U16x8 Select(U16x8 mask, U16x8 a, U16x8 b)
{
    return (mask & a) | (~mask & b);
}

// All ones where a > b (unsigned).
inline U16x8 Greater(U16x8 a, U16x8 b)
{
    return (U16x8)(a > b);
}

inline U16x8 Min16(U16x8 a, U16x8 b)
{
    return Select(Greater(a, b), b, a);
}

inline U16x8 Max16(U16x8 a, U16x8 b)
{
    return Select(Greater(a, b), a, b);
}

// Per lane min(a + b, 255); lanes of 0..255.
inline U16x8 AddSat(U16x8 a, U16x8 b)
{
    return Min16(a + b, Splat16(255));
}

// Per lane max(a - b, 0).
inline U16x8 SubSat(U16x8 a, U16x8 b)
{
    return (a - b) & Greater(a, b);
}

// a + (b - a) * f / 256 per lane, f in 0..256.
inline U16x8 Lerp256(U16x8 a, U16x8 b, U16x8 f)
{
    return (a * (Splat16(256) - f) + b * f + 128) >> 8;
}

} // namespace gfx::raster
