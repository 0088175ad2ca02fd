#pragma once
// The settings the pool emitters share for the look and life of what they
// spawn, read from the same child elements of every emitter.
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

// A lifetime drawn from its range, held to a million seconds (and to 0 below)
// before it becomes a count of clock units, so no count overflows.
int64_t EmitterLifetime(const float range[2], float unitsPerSecond);
