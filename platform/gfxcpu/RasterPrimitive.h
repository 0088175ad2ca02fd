#pragma once
// What setup hands to the tiles: a convex polygon of three or four edges in
// fixed-point edge form, its pixel bounds, and the planes of its depth, 1/w and
// attributes over whole-pixel coordinates (pixel centres lie on integers).
#include "platform/gfxcpu/RasterProgram.h"

#include <cstdint>

namespace gfx::raster
{

// A value over the screen: base + dx * x + dy * y at pixel (x, y).
struct Plane
{
    double base = 0;
    double dx = 0;
    double dy = 0;

    double At(double x, double y) const { return base + dx * x + dy * y; }
};

// Pixel (x, y) is inside when a * x + b * y + c >= 0; the fill rule is folded
// into c. Row by row the boundary moves by b / |a|, kept as an exact quotient
// and remainder.
struct Edge
{
    int64_t a = 0;
    int64_t b = 0;
    int64_t c = 0;
    int64_t absA = 0;
    int64_t rowQuotient = 0;  // floor(b / |a|)
    int64_t rowRemainder = 0; // b - rowQuotient * |a|
};

// Plane 0 is the depth, plane 1 is 1/w, planes 2 and on the program's
// attributes (divided by w when `perspective`).
constexpr int kDepthPlane = 0;
constexpr int kInverseWPlane = 1;
constexpr int kFirstAttributePlane = 2;

struct Primitive
{
    const Program* program = nullptr;
    int32_t minX = 0, minY = 0, maxX = -1, maxY = -1; // inclusive, inside the scissor
    uint8_t edgeCount = 0;
    bool back = false;        // counter-clockwise on the screen
    bool perspective = false; // attributes interpolate through 1/w
    bool rectangle = false;   // four edges, each horizontal or vertical
    // The diffuse colour is the same all over (and what it is, as a colour word).
    bool flatDiffuse = false;
    uint32_t diffuse = 0;
    uint16_t planeCount = 0;
    Edge edges[4];

    // The planes follow the primitive in memory.
    const Plane* Planes() const { return reinterpret_cast<const Plane*>(this + 1); }
    Plane* Planes() { return reinterpret_cast<Plane*>(this + 1); }
    static size_t SizeWith(int planes) { return sizeof(Primitive) + size_t(planes) * sizeof(Plane); }
};

// A rectangle cleared to fixed values: colour words of the target and the
// depth-stencil word, each already encoded in the surface's format.
struct ClearCommand
{
    Rect rect;
    uint8_t* colorBits = nullptr;
    int32_t colorPitch = 0;
    int32_t colorBytes = 0;
    uint8_t colorValue[16] = {};
    uint8_t* depthBits = nullptr;
    int32_t depthPitch = 0;
    int32_t depthBytes = 0;
    uint32_t depthValue = 0;
    uint32_t depthKeep = 0; // bits of the depth word the clear leaves alone
};

} // namespace gfx::raster
