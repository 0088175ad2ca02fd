#include "viscompiler/krVisDepthRaster.h"
#include "tests/viscompiler/krVisRasterTestSupport.h"
#include "viscompiler/krVisUnitBox.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace visraster
{

namespace
{
TEST(krVisDepthRaster, WallHidesBoxBehindIt)
{
    krVisDepthRaster raster(64);
    const krMatrix44 box = Placement(0, 0, 0.5f, 0.2f, 0.2f, 0.1f);
    EXPECT_EQ(raster.TestBox(box), 2);
    raster.Fill(Rectangle(-0.5f, -0.5f, 0.5f, 0.5f, 0.3f).View(), krMatrix44::Identity);
    EXPECT_EQ(raster.TestBox(box), 0);
    // Beside the wall it shows again.
    EXPECT_EQ(raster.TestBox(Placement(0.75f, 0, 0.5f, 0.2f, 0.2f, 0.1f)), 2);
}

// Clearing only marks the tiles: nothing drawn before may show through where
// tiles are drawn into again, nor where they are left alone, edge tiles that
// hang past the buffer included.
TEST(krVisDepthRaster, ClearForgetsWhatWasDrawn)
{
    krVisDepthRaster raster(100);
    const krMatrix44 farBox = Placement(0, 0, 0.8f, 0.9f, 0.9f, 0.1f);
    raster.Fill(Rectangle(-1, -1, 1, 1, 0.2f).View(), krMatrix44::Identity);
    EXPECT_EQ(raster.TestBox(farBox), 0);
    raster.Clear();
    EXPECT_EQ(CountWritten(raster), 0);
    EXPECT_EQ(raster.TestBox(farBox), 2);

    const Mesh wall = Rectangle(-0.3f, -0.5f, 0.95f, 0.3f, 0.5f);
    raster.Fill(wall.View(), krMatrix44::Identity);
    krVisDepthRaster fresh(100);
    fresh.Fill(wall.View(), krMatrix44::Identity);
    for (int32_t y = 0; y < 100; ++y)
        for (int32_t x = 0; x < 100; ++x)
            ASSERT_EQ(raster.DepthAt(x, y), fresh.DepthAt(x, y)) << x << ", " << y;
    EXPECT_EQ(raster.TestBox(farBox, INT_MAX), fresh.TestBox(farBox, INT_MAX));
}

TEST(krVisDepthRaster, FilledMeshPassesItsOwnTest)
{
    const krMatrix44 camera = Perspective();
    const krMatrix44 cases[] = {
        Placement(0, 0, 0.3f, 0.5f, 0.5f, 0.0f),         Placement(0.1f, -0.2f, 0.5f, 0.3f, 0.4f, 0.2f),
        BoxTransform(camera, 3, 1, 40, 5, 2, 7),         BoxTransform(camera, 0.3f, -0.7f, 900, 40, 30, 20),
        BoxTransform(camera, 0, 0, 0, 5, 5, 5),          // the camera inside: only its far faces show
        BoxTransform(camera, 1, 1, 3, 2.5f, 2.5f, 2.5f), // through the near plane
    };
    for (const krMatrix44& transform : cases)
    {
        krVisDepthRaster raster(256);
        raster.Fill(krVisUnitBoxMesh(), transform);
        EXPECT_EQ(raster.TestBox(transform), 2);
        // Every written sample passes again.
        EXPECT_GE(raster.TestBox(transform, INT_MAX), CountWritten(raster));
    }
}

TEST(krVisDepthRaster, CountsSamplesAndStopsAtTheLimit)
{
    const int32_t size = 64;
    krVisDepthRaster raster(size);
    // A wall through the middle of the boxes hides their back faces, as nothing
    // is culled; the front face then counts the pixel centres inside.
    raster.Fill(Rectangle(-1, -1, 1, 1, 0.5f).View(), krMatrix44::Identity);
    // Pixel-aligned boxes in clip space, w = 1.
    const auto box = [&](float x0, float y0, float x1, float y1)
    {
        const float cx0 = ClipX(x0, size), cx1 = ClipX(x1, size);
        const float cy0 = ClipY(y0, size), cy1 = ClipY(y1, size);
        return Placement((cx0 + cx1) / 2, (cy0 + cy1) / 2, 0.5f, (cx1 - cx0) / 2, (cy0 - cy1) / 2, 0.1f);
    };
    struct Case
    {
        float x0, y0, x1, y1;
        int32_t stopAt;
        int32_t expected;
    };
    const Case cases[] = {
        {10, 10, 11, 11, 5, 1},       {10, 10, 12, 11, 5, 2}, {10.4f, 10, 11.6f, 11, 5, 2},
        {10.6f, 10, 11.4f, 11, 5, 0}, {10, 10, 30, 30, 2, 2}, {10, 10, 30, 30, 7, 7},
        {10, 10, 30, 30, 1, 1},       {10, 10, 30, 30, 0, 0}, {10, 10, 30, 30, -3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(raster.TestBox(box(c.x0, c.y0, c.x1, c.y1), c.stopAt), c.expected)
            << c.x0 << " " << c.y0 << " " << c.x1 << " " << c.y1 << " stop " << c.stopAt;
}

TEST(krVisDepthRaster, TopLeftRuleOnPixelAlignedRectangles)
{
    const int32_t size = 64;
    struct Case
    {
        float x0, y0, x1, y1; // pixels
        int32_t columns, rows;
    };
    const Case cases[] = {
        {10, 0, 20, 64, 10, 64}, {0, 5, 64, 6, 64, 1}, {-8, -8, 3, 2, 3, 2}, {62, 63, 70, 70, 2, 1}};
    for (const Case& c : cases)
        for (const bool mirrored : {false, true}) // both windings
        {
            krVisDepthRaster raster(size);
            const float x0 = ClipX(c.x0, size), x1 = ClipX(c.x1, size);
            raster.Fill(
                Rectangle(mirrored ? x1 : x0, ClipY(c.y0, size), mirrored ? x0 : x1, ClipY(c.y1, size), 0.5f)
                    .View(),
                krMatrix44::Identity);
            int32_t written = 0;
            for (int32_t y = 0; y < size; ++y)
                for (int32_t x = 0; x < size; ++x)
                {
                    const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                    EXPECT_EQ(raster.DepthAt(x, y), inside ? 0.5f : 1.0f) << x << "," << y;
                    written += inside;
                }
            EXPECT_EQ(written, c.columns * c.rows);
        }
}

// A fan of slim triangles around a pixel centre: every spoke passes through
// centres, and each must land in exactly one triangle.
TEST(krVisDepthRaster, SharedEdgesCoverEachPixelOnce)
{
    const int32_t size = 128;
    Mesh fan;
    const uint32_t hub = fan.Add(ClipX(64.5f, size), ClipY(64.5f, size), 0.5f);
    const int32_t spokes = 24;
    std::vector<uint32_t> rim;
    for (int32_t i = 0; i < spokes; ++i)
    {
        // Rim points whole pixels away from the hub, so spokes run through centres.
        const float angle = float(i) * 6.2831853f / float(spokes);
        rim.push_back(fan.Add(ClipX(64.5f + std::round(50 * std::cos(angle)), size),
                              ClipY(64.5f + std::round(50 * std::sin(angle)), size), 0.5f));
    }
    for (int32_t i = 0; i < spokes; ++i)
        fan.Triangle(hub, rim[size_t(i)], rim[size_t((i + 1) % spokes)]);
    krVisDepthRaster raster(size);
    const int32_t samples = raster.Test(fan.View(), krMatrix44::Identity, INT_MAX);
    raster.Fill(fan.View(), krMatrix44::Identity);
    EXPECT_GT(samples, 6000);
    EXPECT_EQ(samples, CountWritten(raster));
}
} // namespace

} // namespace visraster
