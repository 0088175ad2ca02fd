#pragma once
// What a helicopter is made from: the definition's folder name under
// "Choppers\", its hit points and ammunition, where it starts and its
// starting rotation. The two reserved words are carried in mission files and
// read by nothing.
#include "engine/core/base/krString.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <array>
#include <cstdint>

struct krChopperSpawn
{
    krString name;
    int32_t reservedA = 0;
    float hitPoints = 0.0f;
    float maxHitPoints = 0.0f;
    std::array<int32_t, 3> ammunition{};
    int32_t reservedB = 0;
    krVertex position;
    krQuaternion orientation;
};
