/*
 * Checks how the navigation nets load: car nets cap or keep links and fit a box around node
 * positions, an empty car net falls back to two linked nodes, graph links become pointers into
 * their own tables, and PickNextNode starts at a random link and skips flagged nodes.
 */
#include "game/world/nets/krNavigationStandIn.h"

#include "engine/core/math/krRandom.h"

#include <gtest/gtest.h>

namespace
{

std::vector<krLevelCarNode> StarNet()
{
    // Node 0 links to all seven others.
    std::vector<krLevelCarNode> net(8);
    // Node 0 stays at the origin and node i sits at x = i, so positions span 0 to 7 on x.
    for (int32_t i = 1; i < 8; ++i)
    {
        net[0].links.push_back(i);
        net[size_t(i)].position = {float(i), 0.0f, 0.0f};
    }
    net[0].track = net[7].track = 1;
    return net;
}

TEST(krNavigationStandIn, AINetKeepsFiveLinksTrafficNetKeepsAll)
{
    krCarNet ai(krBox{}, nullptr);
    ai.Load(StarNet(), krCarNet::kAILinks);
    ASSERT_EQ(ai.nodes[0].links.size(), 5u);
    // The cap keeps the first five links in order, so the fifth is node 5.
    EXPECT_EQ(ai.nodes[0].links[4], &ai.nodes[5]);
    krCarNet traffic(krBox{}, nullptr);
    traffic.Load(StarNet(), SIZE_MAX);
    EXPECT_EQ(traffic.nodes[0].links.size(), 7u);
    // Positions 0 to 7 give centre 3.5 and half extent 3.5.
    EXPECT_FLOAT_EQ(traffic.box.center.x, 3.5f);
    EXPECT_FLOAT_EQ(traffic.box.halfExtents.x, 3.5f);
}

TEST(krNavigationStandIn, EmptyCarNetGetsTwoLinkedNodesAndAnEmptyBox)
{
    krCarNet net(krBox{{}, {100.0f, 100.0f, 100.0f}}, nullptr);
    // With no input nodes, two nodes appear, node 1 at z 1, and the box half extent is 0 whatever
    // box the constructor got.
    net.Load({}, krCarNet::kAILinks);
    ASSERT_EQ(net.nodes.size(), 2u);
    EXPECT_EQ(net.nodes[1].position.z, 1.0f);
    ASSERT_EQ(net.nodes[0].links.size(), 1u);
    EXPECT_EQ(net.nodes[0].links[0], &net.nodes[1]);
    EXPECT_TRUE(net.nodes[1].links.empty());
    EXPECT_EQ(net.box.halfExtents.x, 0.0f);
}

TEST(krNavigationStandIn, GraphLinksPointIntoTheirOwnTables)
{
    krRoadGraph road(nullptr);
    road.Load({{0, {}, {1.0f, 0.0f, 0.0f}, {1}}, {0, {1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0}}});
    EXPECT_EQ(road.nodes[0].links[0], &road.nodes[1]);
    EXPECT_EQ(road.nodes[1].second.x, 2.0f);
    ConnectionNet deco;
    deco.Load({{{}, 5.0f, {1}}, {{}, 7.0f, {0, 1}}});
    // Link 1 of node 1 points back at node 1 itself.
    EXPECT_EQ(deco.nodes[1].links[1], &deco.nodes[1]);
    EXPECT_EQ(deco.nodes[1].speed, 7.0f);
    deco.PrepareSteps();
    EXPECT_TRUE(deco.stepsPrepared);
}


TEST(krNavigationStandIn, PickNextNodeStartsAtARandomLinkAndSkipsBarredOnes)
{
    std::vector<ConnectionNetNode> nodes(4);
    ConnectionNetNode& from = nodes[0];
    from.links = {&nodes[1], &nodes[2], &nodes[3]};
    EXPECT_EQ(nodes[1].PickNextNode(true), nullptr) << "no links";
    // The first draw of seed 1 is 41: 41 % 3 = 2.
    SeedRandom(1);
    EXPECT_EQ(from.PickNextNode(true), &nodes[3]);
    nodes[3].flags = ConnectionNetNode::kSkippableFlag;
    SeedRandom(1);
    EXPECT_EQ(from.PickNextNode(true), &nodes[3]) << "bit 30 is not looked at";
    SeedRandom(1);
    // With false, the flagged node 3 is skipped and the search wraps to node 1.
    EXPECT_EQ(from.PickNextNode(false), &nodes[1]) << "wraps to the first";
    nodes[1].flags = 1;
    nodes[2].flags = 1u << 29;
    SeedRandom(1);
    // With false, flag 1, bit 29 and bit 30 each bar their node, so all three barred gives null.
    EXPECT_EQ(from.PickNextNode(false), nullptr);
}

} // namespace
