#pragma once
// The random nodes' draws: each node keeps a seed of its own, taken from the
// program's generator when the node is made.
#include "engine/core/math/krRandom.h"

#include <cstdint>

inline uint32_t FirstScriptSeed()
{
    return uint32_t(RandomInt());
}

// One draw: seed * 1664525 + 1013904223.
inline uint32_t NextScriptSeed(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed;
}

// The magnitude of the seed read as a signed number, in unsigned arithmetic.
inline uint32_t ScriptSeedMagnitude(uint32_t seed)
{
    return int32_t(seed) < 0 ? 0u - seed : seed;
}

// The nearest float to the seed times 2^-32: within [0, 1], 1 included.
inline float ScriptSeedUnit(uint32_t seed)
{
    return float(seed) * 2.3283064e-10f;
}
