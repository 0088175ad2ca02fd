#pragma once
// Meshes and transforms for the visibility rasteriser's tests.
#include "viscompiler/krVisDepthRaster.h"

#include <cstdint>
#include <vector>

namespace visraster
{

// Clip space straight through for the unit box scaled by h and moved to c,
// w = 1: x, y map linearly onto the buffer and z is depth.
inline krMatrix44 Placement(float cx, float cy, float cz, float hx, float hy, float hz)
{
    krMatrix44 m = krMatrix44::Zero;
    m.m[0][0] = hx;
    m.m[0][3] = cx;
    m.m[1][1] = hy;
    m.m[1][3] = cy;
    m.m[2][2] = hz;
    m.m[2][3] = cz;
    m.m[3][3] = 1.0f;
    return m;
}

// A camera at the origin looking along +z (x right, y up), 90 degrees wide,
// as the engine's cameras build it; near 1, far 1000.
inline krMatrix44 Perspective(float nearClip = 1.0f, float farClip = 1000.0f)
{
    krMatrix44 p = krMatrix44::Zero;
    p.m[0][0] = 1.0f;
    p.m[1][1] = 1.0f;
    p.m[2][2] = farClip / (farClip - nearClip);
    p.m[2][3] = -nearClip * farClip / (farClip - nearClip);
    p.m[3][2] = 1.0f;
    return p;
}

// The unit box scaled by h and moved to c, then through `viewProjection`.
inline krMatrix44 BoxTransform(const krMatrix44& viewProjection, float cx, float cy, float cz, float hx, float hy,
                               float hz)
{
    const krMatrix34 world{{{hx, 0, 0, cx}, {0, hy, 0, cy}, {0, 0, hz, cz}}};
    return krVisObjectToClip(viewProjection, world);
}

// Clip x of a pixel column edge (or clip y of a row edge, flipped) on a
// buffer of `size` pixels.
inline float ClipX(float pixel, int32_t size)
{
    return pixel / float(size) * 2.0f - 1.0f;
}
inline float ClipY(float pixel, int32_t size)
{
    return 1.0f - pixel / float(size) * 2.0f;
}

// An owned triangle list.
struct Mesh
{
    std::vector<float> positions; // x, y, z per vertex
    std::vector<uint32_t> indices;

    uint32_t Add(float x, float y, float z)
    {
        positions.insert(positions.end(), {x, y, z});
        return uint32_t(positions.size() / 3 - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }

    krVisMeshView View() const
    {
        return krVisMeshView::Packed(positions.data(), uint32_t(positions.size() / 3), indices.data(),
                                     uint32_t(indices.size()));
    }
};

// The rectangle x0..x1, y0..y1 at depth z as two triangles sharing a diagonal.
inline Mesh Rectangle(float x0, float y0, float x1, float y1, float z)
{
    Mesh m;
    const uint32_t a = m.Add(x0, y0, z), b = m.Add(x1, y0, z), c = m.Add(x1, y1, z), d = m.Add(x0, y1, z);
    m.Triangle(a, b, c);
    m.Triangle(a, c, d);
    return m;
}

inline int32_t CountWritten(const krVisDepthRaster& raster)
{
    int32_t n = 0;
    for (int32_t y = 0; y < raster.Size(); ++y)
        for (int32_t x = 0; x < raster.Size(); ++x)
            n += raster.DepthAt(x, y) < 1.0f ? 1 : 0;
    return n;
}

} // namespace visraster
