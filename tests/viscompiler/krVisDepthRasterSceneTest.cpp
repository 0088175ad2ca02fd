#include "tests/viscompiler/krVisRasterTestSupport.h"
#include "viscompiler/krVisDepthRaster.h"
#include "viscompiler/krVisUnitBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

namespace visraster
{

namespace
{
// Pixel centres inside the triangle by the rules written out plainly: exact
// integer edge functions on the 1/256 grid, ties to top and left edges.
int32_t ReferenceCoverage(const int64_t x[3], const int64_t y[3], int32_t size)
{
    int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
    if (area == 0) return 0;
    int32_t order[3] = {0, 1, 2};
    if (area < 0) std::swap(order[1], order[2]);
    int32_t count = 0;
    for (int32_t py = 0; py < size; ++py)
        for (int32_t px = 0; px < size; ++px)
        {
            const int64_t cx = px * 256 + 128, cy = py * 256 + 128;
            bool inside = true;
            for (int32_t e = 0; e < 3 && inside; ++e)
            {
                const int32_t s = order[e], t = order[(e + 1) % 3];
                const int64_t dx = x[t] - x[s], dy = y[t] - y[s];
                const int64_t value = dx * (cy - y[s]) - dy * (cx - x[s]);
                const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
                inside = value > 0 || (value == 0 && topLeft);
            }
            count += inside;
        }
    return count;
}

TEST(krVisDepthRasterScenes, CoverageMatchesPlainEdgeTests)
{
    const int32_t size = 48;
    std::mt19937 random(7);
    // Vertices on the 1/256 grid, often on whole and half pixels so that
    // edges run through centres; some reach outside the buffer.
    std::uniform_int_distribution<int32_t> coordinate(-8 * 4, (size + 8) * 4);
    krVisDepthRaster raster(size);
    for (int32_t i = 0; i < 400; ++i)
    {
        int64_t x[3], y[3];
        Mesh triangle;
        for (int32_t k = 0; k < 3; ++k)
        {
            x[k] = int64_t(coordinate(random)) * 64;
            y[k] = int64_t(coordinate(random)) * 64;
            triangle.Add(ClipX(float(x[k]) / 256.0f, size), ClipY(float(y[k]) / 256.0f, size), 0.5f);
        }
        triangle.Triangle(0, 1, 2);
        ASSERT_EQ(raster.Test(triangle.View(), krMatrix44::Identity, INT_MAX), ReferenceCoverage(x, y, size))
            << "triangle " << i;
    }
}

// Random boxes seen through a camera, some through the near plane: the
// tiles never change a depth written or a count.
TEST(krVisDepthRasterScenes, TilesNeverChangeAResult)
{
    const krMatrix44 camera = Perspective(1.0f, 1000.0f);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-60.0f, 60.0f), ahead(-5.0f, 150.0f), extent(0.5f, 12.0f);
    const auto randomBox = [&]
    {
        return BoxTransform(camera, across(random), across(random) * 0.5f, ahead(random), extent(random),
                            extent(random), extent(random));
    };
    for (int32_t scene = 0; scene < 4; ++scene)
    {
        krVisDepthRaster tiled(200), plain(200);
        plain.SetTilesEnabled(false);
        for (int32_t i = 0; i < 60; ++i)
        {
            const krMatrix44 box = randomBox();
            tiled.Fill(krVisUnitBoxMesh(), box);
            plain.Fill(krVisUnitBoxMesh(), box);
        }
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 200; ++x)
                ASSERT_EQ(tiled.DepthAt(x, y), plain.DepthAt(x, y)) << x << "," << y;
        int32_t hidden = 0;
        for (int32_t i = 0; i < 150; ++i)
        {
            const krMatrix44 box = randomBox();
            const int32_t count = plain.TestBox(box, INT_MAX);
            ASSERT_EQ(tiled.TestBox(box, INT_MAX), count) << "scene " << scene << " box " << i;
            ASSERT_EQ(tiled.TestBox(box), std::min(count, 2));
            hidden += count == 0;
        }
        EXPECT_GT(hidden, 0); // the scenes do hide something
    }
}

// A mesh too large to keep its vertices in place draws exactly as the same
// triangles cut into small meshes, whether filled (vertices kept aside) or
// tested (vertices prepared per triangle).
TEST(krVisDepthRasterScenes, LargeMeshDrawsAsItsParts)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-40.0f, 40.0f), ahead(-10.0f, 120.0f);
    Mesh whole;
    std::vector<Mesh> parts(8);
    for (int32_t i = 0; i < 96; ++i)
    {
        Mesh& part = parts[size_t(i) % parts.size()];
        uint32_t a[3], b[3];
        for (int32_t k = 0; k < 3; ++k)
        {
            const float x = across(random), y = across(random) * 0.5f, z = ahead(random);
            a[k] = whole.Add(x, y, z);
            b[k] = part.Add(x, y, z);
        }
        whole.Triangle(a[0], a[1], a[2]);
        part.Triangle(b[0], b[1], b[2]);
    }
    const krMatrix44 camera = Perspective();
    krVisDepthRaster one(160), many(160);
    one.Fill(whole.View(), camera);
    for (const Mesh& part : parts)
        many.Fill(part.View(), camera);
    for (int32_t y = 0; y < 160; ++y)
        for (int32_t x = 0; x < 160; ++x)
            ASSERT_EQ(one.DepthAt(x, y), many.DepthAt(x, y)) << x << "," << y;
    krVisDepthRaster empty(160);
    int32_t partSamples = 0;
    for (const Mesh& part : parts)
        partSamples += empty.Test(part.View(), camera, INT_MAX);
    EXPECT_EQ(empty.Test(whole.View(), camera, INT_MAX), partSamples);
    EXPECT_GT(partSamples, 1000);
}

// A triangle from in front of the camera to behind it, on its left: the part
// behind the eye is clipped off, never projected through to the right.
TEST(krVisDepthRasterScenes, NearPlaneClipsWhatIsBehindTheEye)
{
    const int32_t size = 128;
    krVisDepthRaster raster(size);
    Mesh m;
    m.Triangle(m.Add(-20, -1, 10), m.Add(-2, 1, 10), m.Add(-5, 0, -30));
    raster.Fill(m.View(), Perspective());
    int32_t left = 0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x)
        {
            const float depth = raster.DepthAt(x, y);
            ASSERT_GE(depth, 0.0f);
            if (depth == 1.0f) continue;
            ASSERT_LT(x, size / 2) << x << "," << y;
            ++left;
        }
    EXPECT_GT(left, 100);
    // Wholly behind the eye, or beyond the far plane: nothing.
    Mesh behind;
    behind.Triangle(behind.Add(-5, -5, -2), behind.Add(5, -5, -2), behind.Add(0, 5, -3));
    Mesh beyond;
    beyond.Triangle(beyond.Add(-5, -5, 2000), beyond.Add(5, -5, 2000), beyond.Add(0, 5, 2000));
    krVisDepthRaster empty(size);
    EXPECT_EQ(empty.Test(behind.View(), Perspective(), INT_MAX), 0);
    EXPECT_EQ(empty.Test(beyond.View(), Perspective(), INT_MAX), 0);
}

TEST(krVisDepthRasterScenes, HostileInputsDrawBoundedOrNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const int32_t size = 64;
    // Positions (x, y, w) become clip (x, y, w / 2, w): depth 0.5 wherever w > 0.
    krMatrix44 toClip = krMatrix44::Zero;
    toClip.m[0][0] = 1.0f;
    toClip.m[1][1] = 1.0f;
    toClip.m[2][2] = 0.5f;
    toClip.m[3][2] = 1.0f;
    struct Case
    {
        const char* name;
        float p[3][3];
        int32_t expected; // samples on an empty buffer; -1: any
    };
    const Case cases[] = {
        {"nan", {{nan, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 0},
        {"infinite", {{-inf, -1, 1}, {1, 0, 1}, {0, 1, 1}}, 0},
        {"nan w", {{-1, -1, nan}, {1, 0, 1}, {0, 1, 1}}, 0},
        {"1e30", {{-1e30f, -1e30f, 1}, {1e30f, -1e30f, 1}, {0, 1e30f, 1}}, -1},
        {"3e38 overflows", {{-3e38f, -3e38f, 3e38f}, {3e38f, -3e38f, 3e38f}, {0, 3e38f, 3e38f}}, -1},
        {"1e30 w", {{-1, -1, 1e30f}, {1, -1, 1}, {0, 1, 1}}, -1},
        {"w below 0", {{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}}, 0},
        {"w 0 at one corner", {{0, 0, 0}, {1, -1, 1}, {0, 1, 1}}, -1},
        {"w 0 everywhere", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
        {"w from -1 to 1", {{-1, -1, -1}, {1, -1, 1}, {0, 1, 1}}, -1},
        {"65536 pixels wide", {{-2048, -1, 1}, {2048, -1, 1}, {0, 3, 1}}, size * size},
        {"sliver", {{-1e30f, 0, 1}, {1e30f, 1e-30f, 1}, {0, 0, 1}}, -1},
    };
    for (const Case& c : cases)
    {
        Mesh m;
        for (const auto& p : c.p)
            m.Add(p[0], p[1], p[2]);
        m.Triangle(0, 1, 2);
        krVisDepthRaster raster(size);
        const int32_t count = raster.Test(m.View(), toClip, INT_MAX);
        if (c.expected >= 0)
        {
            EXPECT_EQ(count, c.expected) << c.name;
        }
        EXPECT_LE(count, size * size) << c.name;
        raster.Fill(m.View(), toClip);
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                ASSERT_TRUE(raster.DepthAt(x, y) >= 0.0f && raster.DepthAt(x, y) <= 1.0f) << c.name;
    }
}

// Indexed 16 and 32 bits, unindexed, a wider stride and bad indices all
// read the same square.
TEST(krVisDepthRasterScenes, MeshViewsReadTheSameTriangles)
{
    const int32_t size = 32;
    const float square[4][4] = {
        {-0.5f, -0.5f, 0.5f, 9}, {0.5f, -0.5f, 0.5f, 9}, {0.5f, 0.5f, 0.5f, 9}, {-0.5f, 0.5f, 0.5f, 9}};
    const float listed[6][3] = {{-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f},
                                {-0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    const uint16_t indices16[] = {0, 1, 2, 0, 2, 3, 0, 1, 4, 2};
    const uint32_t indices32[] = {0, 1, 2, 0, 2, 3, 70000, 1, 2};
    krVisMeshView wide;
    wide.positions = reinterpret_cast<const uint8_t*>(square);
    wide.stride = 16;
    wide.vertexCount = 4;
    krVisMeshView by16 = wide;
    by16.indices = indices16;
    by16.indexCount = 10; // a triangle naming vertex 4 and a partial one are left out
    krVisMeshView by32 = wide;
    by32.indices = indices32;
    by32.indices32 = true;
    by32.indexCount = 9;
    krVisMeshView unindexed;
    unindexed.positions = reinterpret_cast<const uint8_t*>(listed);
    unindexed.vertexCount = 6;
    const krVisMeshView empty;
    krVisDepthRaster raster(size);
    for (const krVisMeshView& view : {by16, by32, unindexed})
        EXPECT_EQ(raster.Test(view, krMatrix44::Identity, INT_MAX), 16 * 16);
    EXPECT_EQ(raster.Test(empty, krMatrix44::Identity, INT_MAX), 0);
}
} // namespace

} // namespace visraster
