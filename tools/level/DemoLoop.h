#pragma once
// The demo level's road loop, which the AI's net holds and the demo mission's
// grid and gates stand on: a regular ring of 24 sides round the origin, wide
// enough for cars at the world's scale (a unit is 1/20 m) to keep to it at
// race speed. Its way round runs along +x on the side nearest -z, then +z, -x
// and -z; the side from node kDemoGridSide to the next runs along -z.
#include "engine/core/math/krVertex.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace levelfile
{

inline constexpr int32_t kDemoLoopNodes = 24;
inline constexpr float kDemoLoopRadius = 600.0f;
inline constexpr int32_t kDemoGridSide = 18;

// The angle about +y of node `index` of the ring, in radians, measured from +x
// towards +z: node 0 at -97.5 degrees, each next 15 degrees on.
inline float DemoLoopAngle(int32_t index)
{
    constexpr float kDegree = 0.017453292f;
    return (-97.5f + 15.0f * float(index % kDemoLoopNodes)) * kDegree;
}

inline krVertex DemoLoopNode(int32_t index)
{
    const float angle = DemoLoopAngle(index);
    return {kDemoLoopRadius * std::cos(angle), 0.0f, kDemoLoopRadius * std::sin(angle), 0.0f};
}

// The unit way round at node `index` (the ring's tangent there).
inline krVertex DemoLoopHeading(int32_t index)
{
    const float angle = DemoLoopAngle(index);
    return {-std::sin(angle), 0.0f, std::cos(angle), 0.0f};
}

// The posts by the start line, on the ground 150 units either side of the
// grid's side of the loop: clear of the grid's places, which reach 110 units
// either side of it. A street lamp on each side level with the front row and
// the traffic light inside the loop ahead of it.
struct DemoStartLamp
{
    krVertex place;
    bool traffic = false;
};

inline std::array<DemoStartLamp, 3> DemoStartLamps()
{
    const float side = DemoLoopNode(kDemoGridSide).x;
    return {DemoStartLamp{{side - 150.0f, 0.0f, -40.0f, 0.0f}, false},
            DemoStartLamp{{side + 150.0f, 0.0f, -40.0f, 0.0f}, false},
            DemoStartLamp{{side + 150.0f, 0.0f, -140.0f, 0.0f}, true}};
}

} // namespace levelfile
