#pragma once
// The settings the pool emitters share for the look and life of what they
// spawn, read from the same child elements of every emitter.
#include "engine/core/math/krVertex.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

// Applies each attribute of the list whose name a field claims (compared
// without case) to that field, in the order the attributes stand.
void ReadEmitterFloats(const char** attributes, std::initializer_list<std::pair<const char*, float*>> fields);

struct krEmitterLook
{
    // Size, Gravity, Color0, Color1, Roll, Grow and TTL; false for other names.
    bool ReadChild(const char* name, const char** attributes);

    float gravity[4] = {};
    float colour0[4] = {1, 1, 1, 1};
    float colour1[4] = {1, 1, 1, 1};
    float rollStart[2] = {};
    float rollSpeed[2] = {};
    // Seconds.
    float lifetime[2] = {};
    float size[2] = {};
    float growStart[2] = {};
    float growSpeed[2] = {};
};

// A lifetime in seconds drawn from its range, held to [0, 1e6] so no count
// of clock units made from it overflows.
float DrawEmitterLifetime(const float range[2]);

// Fills what a pool record takes as it stands: the spawn's velocity, the
// colours, the gravity and the size.
template <class Record>
void CopyEmitterLook(const krEmitterLook& look, const krVertex& velocity, Record& record)
{
    const float v[3] = {velocity.x, velocity.y, velocity.z};
    std::copy_n(v, 3, record.velocity);
    std::copy_n(look.colour0, 4, record.colour0);
    std::copy_n(look.colour1, 4, record.colour1);
    std::copy_n(look.gravity, 4, record.gravity);
    std::copy_n(look.size, 2, record.size);
}
