#include "game/world/krWorldGeometryView.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krTriMeshData.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/camera/krCamera.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

// Looking down -z from the origin.
krCamera ViewCamera()
{
    krCamera camera;
    const int32_t rect[4] = {0, 0, 1024, 768};
    camera.SetViewport(rect);
    camera.Update();
    return camera;
}

// One triangle in front of the camera at depth z and one behind it.
struct TwoTriangles
{
    std::vector<krVertex> vertices{{0, 0, -10}, {1, 0, -10}, {0, 1, -10}, {0, 0, 10}, {1, 0, 10}, {0, 1, 10}};
    std::vector<krMeshTriangle> triangles{{{0, 1, 2}}, {{3, 4, 5}}};

    krWorldGeometryObject Record(int32_t level, bool enabled = true) const
    {
        krWorldGeometryObject record;
        record.worldBox = {{0, 0, 0, 0}, {20, 20, 20, 0}};
        record.hasGeometry = true;
        record.enabled = enabled;
        record.spaceLevel = level;
        record.vertices = vertices.data();
        record.vertexCount = int32_t(vertices.size());
        record.triangles = triangles.data();
        record.triangleCount = int32_t(triangles.size());
        return record;
    }
};

class krWorldGeometryViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        krWorldGeometryView::faces = true;
        krWorldGeometryView::wireframe = true;
    }
    void TearDown() override
    {
        krWorldGeometryView::faces = false;
        krWorldGeometryView::wireframe = false;
        krWorldGeometryView::SetCollector(nullptr);
        krVariables.Set(krString(u"ShowDepthLevel"), krString(u"-1"));
    }
};

TEST_F(krWorldGeometryViewTest, TrianglesBehindAPlaneAreCulledAndBothViewsShareThePositions)
{
    const TwoTriangles mesh;
    std::vector<krWorldGeometryObject> objects{mesh.Record(2)};
    objects[0].transform.m[0][3] = 5.0f;
    krWorldGeometryView::Build(ViewCamera(), objects, -1);
    ASSERT_EQ(krWorldGeometryView::positions.size(), 3u);
    EXPECT_FLOAT_EQ(krWorldGeometryView::positions[1].x, 6.0f) << "placed by the transform";
    ASSERT_EQ(krWorldGeometryView::colours.size(), 3u);
    // The normal of a triangle facing +z.
    EXPECT_FLOAT_EQ(krWorldGeometryView::colours[0].b, 1.0f);
    EXPECT_FLOAT_EQ(krWorldGeometryView::colours[0].r, 0.5f);
    EXPECT_EQ(krWorldGeometryView::lineIndices, (std::vector<uint32_t>{0, 1, 1, 2, 2, 0}));

    // A triangle whose sphere straddles the near plane stays.
    const std::vector<krVertex> straddling{{0, 0, 0.5f}, {0.1f, 0, -1.5f}, {0, 0.1f, -1.5f}};
    const std::vector<krMeshTriangle> one{{{0, 1, 2}}};
    krWorldGeometryObject record = mesh.Record(0);
    record.vertices = straddling.data();
    record.vertexCount = 3;
    record.triangles = one.data();
    record.triangleCount = 1;
    krWorldGeometryView::Build(ViewCamera(), {record}, -1);
    EXPECT_EQ(krWorldGeometryView::positions.size(), 3u);
}

TEST_F(krWorldGeometryViewTest, DepthFilterDisabledGeometryAndBadIndicesAreLeftOut)
{
    const TwoTriangles mesh;
    TwoTriangles broken;
    broken.triangles = {{{0, 1, 99}}, {{-1, 1, 2}}};
    const std::vector<krWorldGeometryObject> objects{mesh.Record(0), mesh.Record(3), mesh.Record(3, false),
                                                     broken.Record(3)};
    const struct
    {
        int32_t filter;
        size_t positions;
    } cases[] = {{-1, 6}, {3, 3}, {0, 3}, {5, 0}};
    for (const auto& c : cases)
    {
        krWorldGeometryView::Build(ViewCamera(), objects, c.filter);
        EXPECT_EQ(krWorldGeometryView::positions.size(), c.positions) << c.filter;
    }
}

TEST_F(krWorldGeometryViewTest, RenderDrawsOnlyInPass3OfPlayerCamerasWithTheDepthVariable)
{
    const TwoTriangles mesh;
    krWorldGeometryView::SetCollector([&](std::vector<krWorldGeometryObject>& objects)
                                      { objects = {mesh.Record(0), mesh.Record(3)}; });
    krCamera camera = ViewCamera();
    krRenderContext render;
    render.camera = &camera;
    render.pass = 3;
    render.style = GetShaderStyleId(krString(u"RenderWorldPreAlpha"));
    const auto positionsAfter = [&](bool player)
    {
        krWorldGeometryView::positions.clear();
        krWorldGeometryView::Render(render, player, nullptr);
        return krWorldGeometryView::positions.size();
    };
    EXPECT_EQ(positionsAfter(true), 6u) << "\"ShowDepthLevel\" absent: every level";
    EXPECT_EQ(positionsAfter(false), 0u) << "not a player's camera";
    krVariables.Set(krString(u"ShowDepthLevel"), krString(u"3"));
    EXPECT_EQ(positionsAfter(true), 3u);
    render.pass = 2;
    EXPECT_EQ(positionsAfter(true), 0u);
    render.pass = 3;
    krWorldGeometryView::faces = krWorldGeometryView::wireframe = false;
    EXPECT_EQ(positionsAfter(true), 0u) << "both switches off";
}

TEST_F(krWorldGeometryViewTest, StatisticsCountDisabledGeometryAndPrintZeroAveragesWhenEmpty)
{
    ConsoleCapture console;
    krWorldGeometryView::PrintStatistics({});
    EXPECT_EQ(console.Count(u"Avg object Tree depth = 0.00"), 1);
    EXPECT_EQ(console.Count(u"Avg triangle Tree depth = 0.00"), 1);

    const TwoTriangles mesh;
    krWorldGeometryObject none;
    std::vector<krWorldGeometryObject> objects{mesh.Record(1), mesh.Record(4, false), none};
    krWorldGeometryView::SetCollector([&](std::vector<krWorldGeometryObject>& out) { out = objects; });
    krWorldGeometryView::ToggleFaces();
    EXPECT_FALSE(krWorldGeometryView::faces);
    krWorldGeometryView::ToggleFaces();
    EXPECT_TRUE(krWorldGeometryView::faces);
    EXPECT_EQ(console.Count(u"ObjectCount = 2"), 2) << "printed at both toggles";
    EXPECT_EQ(console.Count(u"Avg object Tree depth = 2.50"), 2);
    EXPECT_EQ(console.Count(u"Depth level 4 = 1 objects - 2 triangles"), 2);
    EXPECT_EQ(console.Count(u"VertexCount = 12"), 2);
    EXPECT_EQ(console.Count(u"TriangleCount = 4"), 2);
    krWorldGeometryView::ToggleWireframe();
    EXPECT_FALSE(krWorldGeometryView::wireframe);
}

} // namespace
