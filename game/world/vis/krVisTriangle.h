#pragma once
// Setup of one screen triangle: which pixel centres of each row it covers
// under the top-left rule, and its depth there.
#include "game/world/vis/krVisClip.h"

#include <cstdint>

class krVisTriangle
{
public:
    // False when the triangle covers no pixel centre of a `size` buffer
    // (no area, or nothing inside the buffer).
    bool Setup(const krVisScreenVertex& a, const krVisScreenVertex& b, const krVisScreenVertex& c, int32_t size);

    // Pixel rectangle holding every covered centre, inside the buffer.
    int32_t minX = 0, maxX = -1, minY = 0, maxY = -1;
    // Depth range of the vertices; every depth handed out lies within it.
    float minZ = 0.0f, maxZ = 0.0f;

    // Covered columns first..last of row y (first > last when none).
    void RowSpan(int32_t y, int32_t& first, int32_t& last) const;

    // Depth at column minX + i of row y is RowDepth(y) + DepthStep() * i,
    // clamped to minZ..maxZ.
    float RowDepth(int32_t y) const;
    float DepthStep() const { return depthStepX_; }

private:
    struct Edge
    {
        int64_t dx = 0, dy = 0; // from the edge's start to its end
        int64_t x0 = 0, y0 = 0; // its start
        int64_t bias = 0;       // 0 on a top or left edge, else -1: ties go to one side only
    };
    Edge edges_[3];
    double depthAtOrigin_ = 0.0; // at the centre of pixel (minX, 0)
    double depthPerRow_ = 0.0;
    float depthStepX_ = 0.0f;
};
