/*
 * Tests how visibility sample nodes are placed in a racing scene built by VisPlacementRig. Nodes()
 * flattens the scene's nodes into tuples, so the expected lists check the order and exact float
 * values. The cases cover generation from traffic nets and vis markers, grid columns that merge
 * with traffic nodes, adding against the nearest node, splitting over ground drops and walls,
 * range clamping and retirement. Console messages are counted through ConsoleCapture.
 */
#include "viscompiler/krVisPlacement.h"
#include "tests/viscompiler/krVisPlacementRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace
{

using NodeKey = std::tuple<float, float, float, float, int>;

// Keeps the visNodes order, so the comparisons also check the order in which nodes were produced.
std::vector<NodeKey> Nodes(const krRacingScene& scene)
{
    std::vector<NodeKey> nodes;
    for (const std::unique_ptr<krVisSampleNode>& node : scene.visNodes)
        nodes.emplace_back(node->position.x, node->position.y, node->position.z, node->radius, node->active);
    return nodes;
}

TEST(krVisPlacement, TrafficNodesSitHalfWayUpTheRoomAboveTrackNodesAndVisMarkers)
{
    VisPlacementRig rig;
    // The middle node of net 0 is off track and yields no node, and the START marker yields none
    // either.
    rig.SetNet(0, {{0, 0, 0, 0}, {500, 0, 0, 0}, {0, 0, 20, 0}}, {true, false, true});
    rig.SetNet(1, {{0, 0, 300, 0}});
    rig.AddMarker(u"VIS_1", {200, 5, 0, 0});
    rig.AddMarker(u"START", {400, 0, 0, 0});
    ConsoleCapture console;

    GenerateTrafficVisNodes(*rig.scene, 50.0f);
    const std::vector<NodeKey> first = Nodes(*rig.scene);
    // Running again must give the same list, replacing the first call's nodes rather than adding
    // to them.
    GenerateTrafficVisNodes(*rig.scene, 50.0f);

    // The node 20 away merges into the first; 10 + (10 + 50) / 2 above each.
    const std::vector<NodeKey> expected = {
        {0.0f, 40.0f, 0.0f, 50.0f, 1}, {0.0f, 40.0f, 300.0f, 50.0f, 1}, {200.0f, 45.0f, 0.0f, 1.0f, 1}};
    // The marker node sits 40 above its own height of 5 and keeps radius 1.
    EXPECT_EQ(first, expected);
    EXPECT_EQ(Nodes(*rig.scene), expected);
    // Each of the two calls logs both counts once.
    EXPECT_EQ(console.Count(u"Generated 2 nodes"), 2);
    EXPECT_EQ(console.Count(u"Generated 3 nodes"), 2);
    EXPECT_EQ(rig.scene->rangeEnd, 3);
    EXPECT_EQ(rig.scene->visNodes[2]->index, 2);
    // The first call's nodes are kept alive for whoever still points at them.
    EXPECT_EQ(rig.scene->retiredVisNodes.size(), 3u);
}

TEST(krVisPlacement, ACeilingLowersTrafficNodes)
{
    VisPlacementRig rig;
    // Under a ceiling 30 above the ground, the node drops to 20 instead of the 40 it gets under
    // open sky.
    rig.ceilingY = 30.0f;
    rig.SetNet(0, {{0, 0, 0, 0}});
    GenerateTrafficVisNodes(*rig.scene, 50.0f);
    ASSERT_EQ(rig.Count(), 1u);
    EXPECT_FLOAT_EQ(rig.scene->visNodes[0]->position.y, 20.0f);
}

TEST(krVisPlacement, GridColumnsSpanTheBoxAndMergeIntoTrafficNodesOnlyWhereTheyCoincide)
{
    VisPlacementRig rig;
    rig.world.worldBounds[0] = 100.0f;
    rig.world.worldBounds[4] = 1000.0f;
    rig.world.worldBounds[6] = 250.0f;
    // Lands at (350, 10, 0), a grid point, and at (351, 10, 0), next to one.
    rig.SetNet(0, {{350, -30, 0, 0}, {351, -30, 250, 0}});
    // Radius 0, so these traffic nodes only merge with grid points at exactly the same position.
    GenerateTrafficVisNodes(*rig.scene, 0.0f);
    ASSERT_EQ(rig.Count(), 2u);

    ASSERT_TRUE(GenerateGridVisNodes(*rig.scene, 250.0f));
    std::set<float> columns;
    for (const std::unique_ptr<krVisSampleNode>& node : rig.scene->visNodes)
        if (node->radius == 0.0f && node->position.z != 250.0f) columns.insert(node->position.x);
    EXPECT_EQ(columns, (std::set<float>{-900, -650, -400, -150, 100, 350, 600, 850}));
    // Eight columns by two rows, one of them the traffic node's point.
    EXPECT_EQ(rig.Count(), 2u + 16u - 1u);
    EXPECT_EQ(rig.scene->rangeFirst, 0);
    EXPECT_EQ(rig.scene->rangeEnd, int32_t(rig.Count()));
}

TEST(krVisPlacement, AddingTestsOnlyTheNearestNodeByHeightWeightedDistance)
{
    struct Case
    {
        const char* what;
        std::vector<std::tuple<krVertex, float, uint8_t>> nodes;
        krVertex point;
        float radius;
        bool wall;
        bool added;
        // A reachable inactive node in clear sight is switched on instead of adding a node. With a
        // wall in between, it stays off and nothing is added.
        int activeAfter; // active byte of node 0 afterwards
    };
    const Case cases[] = {
        {"radius 0, coinciding", {{{0, 0, 0, 0}, 5, 1}}, {0, 0, 0, 0}, 0.0f, false, false, 1},
        {"radius 0, apart", {{{0, 0, 0, 0}, 5, 1}}, {0.01f, 0, 0, 0}, 0.0f, false, true, 1},
        {"inactive in reach, clear sight", {{{0, 0, 0, 0}, 5, 0}}, {10, 0, 0, 0}, 50.0f, false, false, 1},
        {"inactive in reach, wall between", {{{0, 0, 0, 0}, 5, 0}}, {10, 0, 0, 0}, 50.0f, true, false, 0},
        // Node 0 lies within the radius, but node 1 is nearer by weighted distance.
        {"nearest outside", {{{0, 30, 0, 0}, 5, 1}, {{40, 0, 0, 0}, 5, 1}}, {0, 0, 0, 0}, 35.0f, false, true, 1},
    };
    for (const Case& c : cases)
    {
        VisPlacementRig rig;
        if (c.wall)
            rig.wallAt = [](const krVertex&, const krVertex&, float, krVisRayHit&) { return true; };
        for (const auto& [position, radius, active] : c.nodes)
            rig.AddNode(position, radius, active);
        EXPECT_EQ(AddVisNode(*rig.scene, c.point, c.radius, false, 1), c.added) << c.what;
        EXPECT_EQ(rig.Count(), c.nodes.size() + (c.added ? 1 : 0)) << c.what;
        EXPECT_EQ(rig.scene->visNodes[0]->active, c.activeAfter) << c.what;
    }
}

TEST(krVisPlacement, SplitSkipsDropsAndTheSecondSplitTakesOnlyTheNewNodes)
{
    VisPlacementRig rig;
    // West of x = -1 the ground falls 200 below the node.
    rig.groundY = [](float x, float) { return x > -1.0f ? 0.0f : -200.0f; };
    rig.AddNode({0, 10, 0, 0}, 50.0f, 1);
    rig.AddNode({5000, 10, 0, 0}, 50.0f, 0);
    rig.scene->rangeEnd = 2;
    ConsoleCapture console;

    ASSERT_TRUE(SplitVisNodes(*rig.scene, 50.0f));
    // Probes k = 0..5 (x >= 0) land; 6..9 lie over the drop; the inactive node is not split.
    EXPECT_EQ(rig.Count(), 8u);
    EXPECT_EQ(console.Count(u"Splitted 6 nodes "), 1);
    EXPECT_EQ(console.Count(u"Total: 8 nodes"), 1);
    // New nodes are appended after the two existing ones, so index 2 is the first split result.
    EXPECT_NEAR(rig.scene->visNodes[2]->position.z, 100.0f, 1e-3f);
    EXPECT_EQ(rig.scene->rangeFirst, 2);
    EXPECT_EQ(rig.scene->rangeEnd, 8);

    // The second split covers only [2, 8) and appends after 8.
    ASSERT_TRUE(SplitVisNodes(*rig.scene, 50.0f));
    EXPECT_EQ(rig.scene->rangeFirst, 8);
    EXPECT_EQ(rig.scene->rangeEnd, int32_t(rig.Count()));
    EXPECT_GT(rig.Count(), 8u);
    // Renumbering keeps every index equal to the node's position.
    for (size_t i = 0; i < rig.Count(); ++i)
        EXPECT_EQ(rig.scene->visNodes[i]->index, int32_t(i));
}

TEST(krVisPlacement, AHitProbeEndsTheCandidateOffTheWall)
{
    VisPlacementRig rig;
    // Every sideways probe stops 30 away on a wall facing it, so each candidate ends at 26, short
    // of the hit.
    rig.wallAt = [](const krVertex&, const krVertex& d, float, krVisRayHit& hit)
    {
        hit.distance = 30.0f;
        hit.normal = d * -1.0f;
        return true;
    };
    const krVisSampleNode& node = rig.AddNode({0, 10, 0, 0}, 50.0f, 1);
    EXPECT_EQ(SplitVisNode(*rig.scene, node, 10.0f), 10);
    EXPECT_NEAR(rig.scene->visNodes[1]->position.z, 26.0f, 1e-4f);
}

TEST(krVisPlacement, ARangeBeyondTheNodesIsClamped)
{
    VisPlacementRig rig;
    rig.AddNode({0, 10, 0, 0}, 50.0f, 1);
    // A range past the single node is clamped to the node count at both ends.
    rig.scene->rangeFirst = 3;
    rig.scene->rangeEnd = 7;
    ASSERT_TRUE(SplitVisNodes(*rig.scene, 50.0f));
    EXPECT_EQ(rig.Count(), 1u);
    EXPECT_EQ(rig.scene->rangeFirst, 1);
    EXPECT_EQ(rig.scene->rangeEnd, 1);
}

TEST(krVisPlacement, ClearingRetiresTheNodesAndTheActiveNode)
{
    VisPlacementRig rig;
    krVisSampleNode& node = rig.AddNode({0, 10, 0, 0}, 50.0f, 1);
    rig.world.activeVisNode = &node;
    rig.scene->compileCursor = 1;
    // Retiring moves the same node objects into retiredVisNodes, clears activeVisNode and resets
    // compileCursor to 0.
    rig.scene->RetireVisNodes();
    EXPECT_EQ(rig.Count(), 0u);
    EXPECT_EQ(rig.world.activeVisNode, nullptr);
    EXPECT_EQ(rig.scene->compileCursor, 0);
    ASSERT_EQ(rig.scene->retiredVisNodes.size(), 1u);
    EXPECT_EQ(rig.scene->retiredVisNodes[0].get(), &node);
}

} // namespace
