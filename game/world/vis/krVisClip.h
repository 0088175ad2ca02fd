#pragma once
// Clipping of one clip-space triangle for the visibility rasteriser, and the
// mapping of what is left onto the buffer's fixed-point pixel grid.
#include <cstdint>

// Pixel coordinates carry this many fraction bits.
inline constexpr int32_t kVisSubpixelBits = 8;
inline constexpr int64_t kVisSubpixelOne = int64_t(1) << kVisSubpixelBits;

// A vertex on the buffer: x, y in fixed-point pixels with y down, depth z / w.
struct krVisScreenVertex
{
    int64_t x = 0;
    int64_t y = 0;
    float z = 0.0f;
};

// The most vertices a triangle has after clipping against six planes.
inline constexpr int32_t kVisMaxClippedVertices = 9;

// Clips the triangle (x, y, z, w per vertex) to 0 <= z <= w and to a guard band
// far outside the buffer, then maps it onto a square buffer of `size` pixels.
// Returns the vertex count of the convex polygon left (0 when nothing is), to
// be drawn as the fan (0, i, i + 1). A vertex with a non-finite coordinate
// yields nothing. Where two triangles share an edge, the points clipped off it
// are the same for both.
int32_t krVisClipTriangle(const float clip[3][4], int32_t size, krVisScreenVertex out[kVisMaxClippedVertices]);
