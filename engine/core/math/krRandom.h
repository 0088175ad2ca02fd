#pragma once
// The engine's random numbers. Each thread has its own generator; a new thread
// starts from seed 1, and start-up seeds the main thread once. The sequence is
// fixed by the rule below on every platform, so seeded runs replay exactly.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>

inline constexpr int RandomMax = 32767;

// Restarts the calling thread's generator.
void SeedRandom(uint32_t seed);
// The calling thread's state, which SeedRandom puts back.
uint32_t GetRandomState();

// The next value in 0 to RandomMax: state = state * 214013 + 2531011 (mod 2^32),
// value = bits 16 to 30 of the state.
int RandomInt();

// A uniform value in [a, b] from one draw.
float RandomFloat(float a, float b);

// A generator of its own under the same rule, for draws made at moments the
// simulation does not fix (a sound ending on the audio clock): taken from the
// thread's sequence they would shift every later draw and a seeded run would
// no longer replay.
class krRandomSequence
{
public:
    explicit krRandomSequence(uint32_t seed = 1) : state_(seed) {}
    int NextInt();
    float NextFloat(float a, float b);

private:
    uint32_t state_;
};

// A vector (w = 0) of length in [minLength, maxLength]. Azimuth and polar angle
// are drawn uniformly, so directions gather toward the z poles.
krVertex RandomVector(float minLength, float maxLength);

// Three turns about X, then Y, then Z, each by an angle drawn from [min, max]
// in that order.
void RandomRotation(krQuaternion& out, float min, float max);
