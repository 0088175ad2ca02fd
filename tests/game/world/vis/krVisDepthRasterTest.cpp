#include "game/world/vis/krVisDepthRaster.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Clip space straight through: the unit box scaled and moved by a diagonal
// matrix with w = 1, so x, y map linearly onto the buffer and z is depth.
krMatrix44 Placement(float cx, float cy, float cz, float hx, float hy, float hz)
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

// Clip x (or y) of a pixel edge on a buffer of `size` pixels.
float ClipOf(float pixel, int32_t size)
{
    return pixel / float(size) * 2.0f - 1.0f;
}

// A quad of two triangles in clip space at depth z.
struct Quad
{
    float positions[4][3];
    uint16_t indices[6] = {0, 1, 2, 0, 2, 3};

    Quad(float x0, float y0, float x1, float y1, float z)
        : positions{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}}
    {
    }

    krVisMeshView View() const
    {
        krVisMeshView v;
        v.positions = reinterpret_cast<const uint8_t*>(positions);
        v.vertexCount = 4;
        v.indices = indices;
        v.indexCount = 6;
        return v;
    }
};

TEST(krVisDepthRaster, WallHidesBoxBehindItAndBoxSeesItself)
{
    krVisDepthRaster raster(64);
    const krMatrix44 box = Placement(0, 0, 0.5f, 0.2f, 0.2f, 0.1f);
    EXPECT_EQ(raster.TestBox(box), 2);
    const Quad wall(-0.5f, -0.5f, 0.5f, 0.5f, 0.3f);
    raster.Fill(wall.View(), krMatrix44::Identity);
    EXPECT_EQ(raster.TestBox(box), 0);

    raster.Clear();
    raster.Fill(wall.View(), krMatrix44::Identity);
    EXPECT_EQ(raster.Test(wall.View(), krMatrix44::Identity), 2);
    raster.Clear();
    raster.Fill(wall.View(), Placement(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(raster.TestBox(Placement(0, 0, 0.3f, 0.5f, 0.5f, 0.0f)), 2);
}

TEST(krVisDepthRaster, PixelAlignedQuadCoversItsPixelsOnce)
{
    const int32_t size = 64;
    krVisDepthRaster raster(size);
    const Quad quad(ClipOf(10, size), ClipOf(size - 20, size), ClipOf(20, size), ClipOf(size - 13, size), 0.5f);
    EXPECT_EQ(raster.Test(quad.View(), krMatrix44::Identity, INT_MAX), 10 * 7);
    raster.Fill(quad.View(), krMatrix44::Identity);
    int32_t written = 0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
            if (raster.DepthAt(x, y) < 1.0f)
            {
                ++written;
                EXPECT_TRUE(x >= 10 && x < 20 && y >= 13 && y < 20) << x << "," << y;
            }
    EXPECT_EQ(written, 70);
}
} // namespace
