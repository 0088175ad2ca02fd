#pragma once
// Clipping of clip-space triangles for the visibility rasteriser, and the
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

// The square buffer a clip space maps onto, with the guard band around it:
// triangles reaching no farther are drawn without x, y clipping, their pixels
// bounded by the buffer instead.
struct krVisViewport
{
    static constexpr double kGuardPixels = 16384.0;

    int32_t size = 1;
    double guard = 1.0; // the band's edge in clip x, y over w
    double scale = 1.0; // fixed-point units across the buffer

    explicit krVisViewport(int32_t pixels)
        : size(pixels), guard(1.0 + 2.0 * kGuardPixels / double(pixels)), scale(double(pixels) * double(kVisSubpixelOne))
    {
    }
};

// A clip-space vertex (x, y, z, w) with the planes it lies outside of: the
// depth range 0 <= z <= w and a guard band far outside the buffer. Inside all
// of them it is already mapped onto the buffer.
struct krVisClipVertex
{
    static constexpr int32_t kUnusable = 1 << 6; // a non-finite coordinate, or the eye itself

    float clip[4] = {};
    int32_t outside = 0; // a bit per plane
    krVisScreenVertex screen;
};

void krVisPrepareVertex(const float clip[4], const krVisViewport& viewport, krVisClipVertex& out);

// The most vertices a triangle has after clipping against six planes.
inline constexpr int32_t kVisMaxClippedVertices = 9;

// Clips the triangle to the planes and maps it onto the viewport. Returns the vertex count of the convex polygon left (0 when nothing
// is), to be drawn as the fan (0, i, i + 1). A triangle with an unusable
// vertex yields nothing. Where two triangles share an edge, the points clipped
// off it are the same for both.
int32_t krVisClipTriangle(const krVisClipVertex& a, const krVisClipVertex& b, const krVisClipVertex& c,
                          const krVisViewport& viewport, krVisScreenVertex out[kVisMaxClippedVertices]);
