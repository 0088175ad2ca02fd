/*
 * Tests ConnectionNet. Load turns (position, speed, link indices) entries into nodes whose Links
 * point into the net's own Nodes. RandomLink picks a link with the shared random generator.
 * DebugDraw sends each node's marker as a single line, then all markers and links again as one
 * green line list.
 */
#include "game/roadnets/krConnectionNet.h"

#include "engine/core/math/krRandom.h"
#include "tests/game/roadnets/krNetTestSupport.h"

#include <gtest/gtest.h>

namespace
{

TEST(ConnectionNet, LinksPointIntoItsOwnNodes)
{
    ConnectionNet net;
    // With only two nodes, index 2 in node 1's list is out of range.
    net.Load({{{1, 2, 3}, 5.0f, {1}}, {{4, 5, 6}, 7.0f, {0, 1, 2}}});
    ASSERT_EQ(net.Nodes.GetCount(), 2u);
    EXPECT_EQ(net.Nodes[0].Links, std::vector<ConnectionNode*>{&net.Nodes[1]});
    EXPECT_EQ(net.Nodes[1].Links, (std::vector<ConnectionNode*>{&net.Nodes[0], &net.Nodes[1]}))
        << "a link to itself stays; one outside the net goes";
    EXPECT_EQ(net.Nodes[1].Speed, 7.0f);
    EXPECT_EQ(net.Nodes[1].Position.z, 6.0f);
    // The net ignores krRender, so it is drawn only through DebugDraw.
    EXPECT_FALSE(net.HandlesMessage(krRender::ClassId));
    // Loading again replaces the nodes; an empty list leaves none.
    net.Load({});
    EXPECT_TRUE(net.Nodes.IsEmpty());
}

TEST(ConnectionNet, RandomLinkDrawsFromTheGenerator)
{
    std::vector<ConnectionNode> nodes(4);
    EXPECT_EQ(nodes[0].RandomLink(), nullptr);
    nodes[0].Links = {&nodes[2]};
    for (uint32_t seed : {1u, 2u, 3u})
    {
        SeedRandom(seed);
        EXPECT_EQ(nodes[0].RandomLink(), &nodes[2]);
    }
    nodes[0].Links = {&nodes[1], &nodes[2], &nodes[3]};
    SeedRandom(1);
    // Each call takes the next draw modulo the link count and indexes Links with it.
    EXPECT_EQ(nodes[0].RandomLink(), &nodes[3]) << "41 % 3";
    EXPECT_EQ(nodes[0].RandomLink(), &nodes[3]) << "18467 % 3";
    EXPECT_EQ(nodes[0].RandomLink(), &nodes[2]) << "6334 % 3";
}

TEST(ConnectionNet, DebugDrawShowsEachMarkerTwiceAndEachLinkOnce)
{
    NetVideo video;
    ConnectionNet net;
    // The list holds node 0's marker (0, 0)-(0, 20) and its links to (5, 1) and to itself, then
    // node 1's marker (5, 1)-(5, 21): eight points, with markers 20 high.
    net.Load({{{0, 0, 0}, 1.0f, {1, 0}}, {{5, 1, 0}, 1.0f, {}}});
    net.DebugDraw(video.video);
    const RecordingLines& device = *video.video;
    ASSERT_EQ(device.lines.size(), 2u);
    EXPECT_EQ(device.lines[1].from.x, 5.0f);
    EXPECT_EQ(device.lines[1].to.y, 21.0f);
    EXPECT_EQ(device.lines[1].colour.b, 1.0f);
    ASSERT_EQ(device.lists.size(), 1u);
    const RecordingLines::List& list = device.lists[0];
    EXPECT_EQ(list.code, int32_t(krLineList));
    EXPECT_EQ(list.colour.g, 1.0f);
    ASSERT_EQ(list.points.size(), 8u);
    const float expectedX[8] = {0, 0, 0, 5, 0, 0, 5, 5};
    const float expectedY[8] = {0, 20, 0, 1, 0, 0, 1, 21};
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_EQ(list.points[i].x, expectedX[i]) << i;
        EXPECT_EQ(list.points[i].y, expectedY[i]) << i;
    }

    // Cleared so the empty net's submission is the only list.
    video.video->lists.clear();
    ConnectionNet empty;
    empty.DebugDraw(video.video);
    ASSERT_EQ(device.lists.size(), 1u) << "an empty net submits an empty list";
    EXPECT_TRUE(device.lists[0].points.empty());
}

} // namespace
