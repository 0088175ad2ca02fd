#pragma once
// Setup of one screen triangle: which pixel centres of each row it covers
// under the top-left rule, and its depth there.
#include "viscompiler/krVisClip.h"

#include <cstdint>

// Pixels minX..maxX by minY..maxY, inclusive.
struct krVisPixelRect
{
    int32_t minX = 0, maxX = -1, minY = 0, maxY = -1;

    // The pixels of a `size` buffer whose centres lie within the fixed-point
    // bounds; false when there are none.
    bool FromBounds(int64_t lowX, int64_t highX, int64_t lowY, int64_t highY, int32_t size);
};

class krVisTriangle
{
public:
    // False when the triangle covers no pixel centre of a `size` buffer
    // (no area, or nothing inside the buffer).
    bool Setup(const krVisScreenVertex& a, const krVisScreenVertex& b, const krVisScreenVertex& c, int32_t size);

    // Holds every covered centre, inside the buffer.
    krVisPixelRect rect;
    // Depth range of the vertices; every depth handed out lies within it.
    float minZ = 0.0f, maxZ = 0.0f;

    // Covered columns first[r]..last[r] of the rows firstRow + r, r below
    // rowCount (first > last when none).
    void RowSpans(int32_t firstRow, int32_t rowCount, int32_t* first, int32_t* last) const;

    // Depth at column rect.minX + i of row y is RowDepth(y) + DepthStep() * i,
    // clamped to minZ..maxZ.
    float RowDepth(int32_t y) const;
    float DepthStep() const { return depthStepX_; }

private:
    struct Edge
    {
        int64_t dx = 0, dy = 0; // from the edge's start to its end
        int64_t x0 = 0, y0 = 0; // its start
        int64_t bias = 0;       // 0 on a top or left edge, else -1: ties go to one side only
        double inverseSlope = 0.0;
    };
    Edge edges_[3];
    double depthAtOrigin_ = 0.0; // at the centre of pixel (rect.minX, 0)
    double depthPerRow_ = 0.0;
    float depthStepX_ = 0.0f;
};
