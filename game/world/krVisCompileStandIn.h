#pragma once
// Stand-in for the visibility compile's traffic-node walk until the compile is
// built: it reaches no traffic node. Delete when the compile lands.
#include "engine/core/math/krVertex.h"

#include <cstdint>

inline int32_t CountTrafficNodes(uint8_t, const krVertex&, int32_t)
{
    return 0;
}
