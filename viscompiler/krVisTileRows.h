#pragma once
// The per-pixel work of one tile row, four pixels at a time: the triangle's
// depth at each, the depth test, and the tile's farthest depth.
#include "viscompiler/krVisTileWalk.h"

#include <cstdint>
#include <cstring>

namespace krVisTileRows
{
// Four lanes: what every 64-bit processor does in one instruction.
inline constexpr int32_t kLanes = 4;

using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));

inline constexpr Ints kLaneIndex = {0, 1, 2, 3};

inline Floats Load(const float* p)
{
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(float* p, Floats v)
{
    std::memcpy(p, &v, sizeof v);
}

inline Floats Splat(float f)
{
    return Floats{f, f, f, f};
}

inline Ints Splat(int32_t i)
{
    return Ints{i, i, i, i};
}

inline Floats Max(Floats a, Floats b)
{
    return a < b ? b : a;
}

inline float Highest(Floats v)
{
    const float a = v[0] < v[1] ? v[1] : v[0];
    const float b = v[2] < v[3] ? v[3] : v[2];
    return a < b ? b : a;
}

inline int32_t Sum(Ints v)
{
    return v[0] + v[1] + v[2] + v[3];
}

// A triangle's depth along the rows of one tile, four lanes at a time.
struct DepthRow
{
    Floats step;    // DepthStep() per lane
    Floats lo, hi;  // its vertex depth range
    Ints firstLane; // column of lane 0 relative to rect.minX

    DepthRow(const krVisTriangle& t, int32_t left)
        : step(Splat(t.DepthStep())), lo(Splat(t.minZ)), hi(Splat(t.maxZ)), firstLane(Splat(left - t.rect.minX))
    {
    }

    // Depth at lanes `offset`..`offset` + 3 of a row whose depth at rect.minX
    // is rowDepth, clamped to the vertex range.
    Floats At(float rowDepth, int32_t offset) const
    {
        const Floats column = __builtin_convertvector(firstLane + Splat(offset) + kLaneIndex, Floats);
        Floats z = Splat(rowDepth) + step * column;
        z = z < lo ? lo : z;
        return hi < z ? hi : z;
    }
};

// Lanes offset..offset + 3 of a tile row starting at `left` that lie within
// columns first..last.
inline Ints Covered(int32_t first, int32_t last, int32_t left, int32_t offset)
{
    const Ints column = Splat(left + offset) + kLaneIndex;
    return (column >= Splat(first)) & (column <= Splat(last));
}
} // namespace krVisTileRows
