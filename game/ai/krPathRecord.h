#pragma once
// One car-net node reached by a path search: how it was reached, its cost so
// far (g) and its estimate to the nearest goal (f = g + heuristic).
struct krNetNode;

struct krPathRecord
{
    krPathRecord* parent = nullptr;
    float g = 0.0f;
    float f = 0.0f;
    const krNetNode* node = nullptr;
    // Expanded already: its links are not looked at again.
    bool closed = false;
};
