/*
 * Exercises krWorldGeometryView: Build turns collected objects into positions, colours and line
 * indices, dropping triangles behind the camera, bad indices, disabled objects and other depth
 * levels; Render rebuilds only under the right pass, camera, variable and switches; the toggles
 * and Lua commands print level statistics. The fixture's collector copies its level vector on
 * every call, so a test decides what Render and the commands see by assigning that vector first.
 */
#include "game/world/krWorldGeometryView.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/physics/world/krTriMeshData.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krScriptGame.h"
#include "game/camera/krCamera.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestRunningGame.h"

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

    // The record holds raw pointers into this object's vectors, so the TwoTriangles must outlive
    // every record made from it.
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
    krWorldGeometryViewTest()
    {
        on.collisionFaces = true;
        on.collisionWireframe = true;
    }
    // Resets the depth variable so a value set in one test, such as "3" in the render test, does
    // not carry into the next.
    ~krWorldGeometryViewTest() override { krVariables.Set(krString(u"ShowDepthLevel"), krString(u"-1")); }

    krDebugViewSwitches on;
    // What the view's collector lists.
    std::vector<krWorldGeometryObject> level;
    // The collector runs at each Render or command, so a later assignment to level is seen the
    // next time.
    krWorldGeometryView view{[this](std::vector<krWorldGeometryObject>& objects) { objects = level; }};
};

TEST_F(krWorldGeometryViewTest, TrianglesBehindAPlaneAreCulledAndBothViewsShareThePositions)
{
    const TwoTriangles mesh;
    std::vector<krWorldGeometryObject> objects{mesh.Record(2)};
    // A translation of 5 on x moves vertex (1,0,-10) to x 6.
    objects[0].transform.m[0][3] = 5.0f;
    view.Build(ViewCamera(), objects, -1, on);
    // Only the triangle at z -10 survives, giving three positions.
    ASSERT_EQ(view.positions.size(), 3u);
    EXPECT_FLOAT_EQ(view.positions[1].x, 6.0f) << "placed by the transform";
    ASSERT_EQ(view.colours.size(), 3u);
    // The normal of a triangle facing +z.
    EXPECT_FLOAT_EQ(view.colours[0].b, 1.0f);
    EXPECT_FLOAT_EQ(view.colours[0].r, 0.5f);
    // The kept triangle's three edges, as index pairs.
    EXPECT_EQ(view.lineIndices, (std::vector<uint32_t>{0, 1, 1, 2, 2, 0}));

    // A triangle whose sphere straddles the near plane stays.
    const std::vector<krVertex> straddling{{0, 0, 0.5f}, {0.1f, 0, -1.5f}, {0, 0.1f, -1.5f}};
    // In the straddling triangle the vertex at z 0.5 lies behind the camera and the other two in
    // front, yet all three positions remain.
    const std::vector<krMeshTriangle> one{{{0, 1, 2}}};
    krWorldGeometryObject record = mesh.Record(0);
    record.vertices = straddling.data();
    record.vertexCount = 3;
    record.triangles = one.data();
    record.triangleCount = 1;
    view.Build(ViewCamera(), {record}, -1, on);
    EXPECT_EQ(view.positions.size(), 3u);
}

TEST_F(krWorldGeometryViewTest, DepthFilterDisabledGeometryAndBadIndicesAreLeftOut)
{
    const TwoTriangles mesh;
    TwoTriangles broken;
    // Index 99 is past the six vertices and -1 is negative.
    broken.triangles = {{{0, 1, 99}}, {{-1, 1, 2}}};
    const std::vector<krWorldGeometryObject> objects{mesh.Record(0), mesh.Record(3), mesh.Record(3, false),
                                                     broken.Record(3)};
    // Filter -1 keeps both good records, 2 x 3 = 6 positions; 3 keeps only the enabled,
    // well-indexed level-3 record; 0 keeps the level-0 record; 5 matches nothing.
    const struct
    {
        int32_t filter;
        size_t positions;
    } cases[] = {{-1, 6}, {3, 3}, {0, 3}, {5, 0}};
    for (const auto& c : cases)
    {
        view.Build(ViewCamera(), objects, c.filter, on);
        EXPECT_EQ(view.positions.size(), c.positions) << c.filter;
    }
}

TEST_F(krWorldGeometryViewTest, RenderDrawsOnlyInPass3OfPlayerCamerasWithTheDepthVariable)
{
    const TwoTriangles mesh;
    level = {mesh.Record(0), mesh.Record(3)};
    krCamera camera = ViewCamera();
    krRenderContext render;
    render.camera = &camera;
    render.pass = 3;
    // Pass 3 with the RenderWorldPreAlpha style is the drawing case; each later step changes one
    // condition at a time.
    render.style = GetShaderStyleId(krString(u"RenderWorldPreAlpha"));
    const auto positionsAfter = [&](bool player)
    {
        // Clearing first means a non-zero count can only come from this Render call.
        view.positions.clear();
        view.Render(render, player, on, krVariables, nullptr);
        return view.positions.size();
    };
    EXPECT_EQ(positionsAfter(true), 6u) << "\"ShowDepthLevel\" absent: every level";
    EXPECT_EQ(positionsAfter(false), 0u) << "not a player's camera";
    // Only the level-3 record remains, three positions.
    krVariables.Set(krString(u"ShowDepthLevel"), krString(u"3"));
    EXPECT_EQ(positionsAfter(true), 3u);
    render.pass = 2;
    EXPECT_EQ(positionsAfter(true), 0u);
    render.pass = 3;
    on = {};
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
    // The statistics count the disabled level-4 record: two objects, average depth (1 + 4) / 2 =
    // 2.50, 6 + 6 = 12 vertices and 2 + 2 = 4 triangles; the default record is not counted.
    level = {mesh.Record(1), mesh.Record(4, false), none};
    TestRunningGame game;
    game.lookups.collisionView = &view;
    const krDebugViewSwitches& switches = game.lookups.debugViews;
    // Each toggle flips its switch and prints the statistics, hence every line below is counted
    // twice.
    krWorldGeometryView::ToggleFaces(game);
    EXPECT_TRUE(switches.collisionFaces);
    krWorldGeometryView::ToggleFaces(game);
    EXPECT_FALSE(switches.collisionFaces);
    EXPECT_EQ(console.Count(u"ObjectCount = 2"), 2) << "printed at both toggles";
    EXPECT_EQ(console.Count(u"Avg object Tree depth = 2.50"), 2);
    EXPECT_EQ(console.Count(u"Depth level 4 = 1 objects - 2 triangles"), 2);
    EXPECT_EQ(console.Count(u"VertexCount = 12"), 2);
    EXPECT_EQ(console.Count(u"TriangleCount = 4"), 2);
    krWorldGeometryView::ToggleWireframe(game);
    EXPECT_TRUE(switches.collisionWireframe);
    EXPECT_FALSE(switches.collisionFaces);
}

// Each game's commands toggle its own switches and report its own level; a
// game whose level went reports none, and without a game nothing happens.
TEST_F(krWorldGeometryViewTest, TheCommandsActOnTheBoundGameAlone)
{
    krLuaHost host{size_t(8) << 20};
    // Registers showcollisionfaces and showcollision, which act on whichever game is bound to the
    // Lua state.
    krWorldGeometryView::RegisterCommands(host);
    const TwoTriangles mesh;
    level = {mesh.Record(1)};
    std::vector<krWorldGeometryObject> otherLevel{mesh.Record(1), mesh.Record(2)};
    krWorldGeometryView otherView([&](std::vector<krWorldGeometryObject>& objects) { objects = otherLevel; });
    TestRunningGame first, second;
    first.lookups.collisionView = &view;
    second.lookups.collisionView = &otherView;
    const krDebugViewSwitches& firstOn = first.lookups.debugViews;
    const krDebugViewSwitches& secondOn = second.lookups.debugViews;
    ConsoleCapture console;

    // With the first game bound, both commands set its switches and print its one-object level;
    // the second game's switches stay off.
    BindScriptGame(host.GetState(), &first);
    host.RunUtf8(0, "showcollisionfaces()");
    host.RunUtf8(0, "showcollision()");
    EXPECT_TRUE(firstOn.collisionFaces && firstOn.collisionWireframe);
    EXPECT_FALSE(secondOn.collisionFaces || secondOn.collisionWireframe);
    EXPECT_EQ(console.Count(u"ObjectCount = 1"), 1) << "the first game's level";

    BindScriptGame(host.GetState(), &second);
    host.RunUtf8(0, "showcollisionfaces()");
    EXPECT_TRUE(secondOn.collisionFaces);
    EXPECT_FALSE(secondOn.collisionWireframe);
    EXPECT_EQ(console.Count(u"ObjectCount = 2"), 1) << "the second game's level";

    // Without a view the command still flips the second game's faces back off, and it prints zero
    // objects.
    second.lookups.collisionView = nullptr;
    host.RunUtf8(0, "showcollisionfaces()");
    EXPECT_EQ(console.Count(u"ObjectCount = 0"), 1) << "no level left";

    // Unbound, both commands change no switch and print nothing.
    BindScriptGame(host.GetState(), nullptr);
    const size_t printed = console.Lines().size();
    host.RunUtf8(0, "showcollisionfaces()");
    host.RunUtf8(0, "showcollision()");
    EXPECT_EQ(console.Lines().size(), printed) << "no game: nothing printed";
    EXPECT_TRUE(firstOn.collisionFaces && firstOn.collisionWireframe);
    EXPECT_FALSE(secondOn.collisionFaces || secondOn.collisionWireframe);
}

} // namespace
