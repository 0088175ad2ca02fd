/*
 * Tests the debug drawing of krRoadGraph and the script commands that drive it. The fixture
 * registers the road graph commands on a Lua host and binds its game to the script state. It
 * renders a graph by sending krRender in a pass and counting the recorded lines. showroad,
 * animategrow, animateweight and calcpath flip switches in the bound game's debug views. A graph
 * reads its own game's switches when rendered, and those decide whether nodes show, grow into view
 * or have their centre line moved by the weight.
 */
#include "game/roadnets/krRoadGraph.h"

#include "engine/app/lua/krLuaHost.h"
#include "game/base/krScriptGame.h"
#include "game/roadnets/krNetCommands.h"
#include "tests/game/roadnets/krNetTestSupport.h"
#include "tests/support/krTestRunningGame.h"

#include <gtest/gtest.h>

namespace
{

// Nodes without links draw three lines each: two markers and the cross line.
constexpr size_t kLinesOfANode = 3;

class krRoadGraphTest : public ::testing::Test
{
protected:
    krRoadGraphTest()
    {
        // Set before the commands are registered, and cleared in the destructor while the member
        // host still exists.
        scriptHost = &host;
        krRegisterRoadGraphCommands(&host);
        BindScriptGame(host.GetState(), &game);
    }
    ~krRoadGraphTest() override { scriptHost = nullptr; }

    void Load(size_t count)
    {
        // Node i gets (i, 0, 0) as its second field and no links.
        std::vector<krLevelRoadNode> records(count);
        for (size_t i = 0; i < count; ++i)
            records[i].second = {float(i), 0, 0};
        graph.Load(records);
    }
    // Lines drawn by one render call in the pass.
    size_t Render(int32_t pass = krRoadGraph::kRenderPass) { return RenderOf(graph, pass); }
    size_t RenderOf(krRoadGraph& drawn, int32_t pass = krRoadGraph::kRenderPass)
    {
        video.video->lines.clear();
        krRenderContext render;
        render.pass = pass;
        krSendMessage<krRender>(drawn, render);
        return video.video->lines.size();
    }
    std::vector<size_t> ShownNodes(int renders)
    {
        std::vector<size_t> shown;
        for (int i = 0; i < renders; ++i)
            shown.push_back(Render() / kLinesOfANode);
        return shown;
    }
    void Run(const char* line) { host.RunUtf8(0, line); }

    krLuaHost host{size_t(8) << 20};
    NetVideo video;
    TestRunningGame game;
    // switches and graph both refer to game, so they are declared after it.
    const krDebugViewSwitches& switches = game.lookups.debugViews;
    krRoadGraph graph{&game};
};

TEST_F(krRoadGraphTest, ShowroadDrawsEveryNodeInPass21)
{
    EXPECT_EQ(graph.HiddenCount, 0);
    EXPECT_EQ(graph.ShownWeight, 0.5f);
    Load(3);
    EXPECT_EQ(graph.Nodes[1].Weight, 0.5f);
    EXPECT_EQ(Render(), 0u);
    EXPECT_EQ(graph.HiddenCount, 3) << "off: every node hidden";
    Run("showroad()");
    // Only the graph's own pass draws: three nodes give 9 lines there and none in pass 20.
    EXPECT_EQ(Render(20), 0u);
    EXPECT_EQ(Render(), 9u);
    Run("showroad()");
    EXPECT_EQ(Render(), 0u);
}

TEST_F(krRoadGraphTest, AnimategrowShowsOneNodeMoreEachRender)
{
    Load(4);
    Run("showroad()");
    EXPECT_EQ(Render(), 12u) << "the whole graph";
    Run("animategrow()");
    // Each render shows one node more, from none up to one short of all four, then starts again at
    // none.
    EXPECT_EQ(ShownNodes(6), (std::vector<size_t>{0, 1, 2, 3, 0, 1}));
    Run("showroad()");
    Render();
    Run("showroad()");
    // Turning off and rendering hides every node, so turning on again starts from none.
    EXPECT_EQ(ShownNodes(2), (std::vector<size_t>{1, 2})) << "on again from all hidden";
    Load(1);
    EXPECT_EQ(ShownNodes(3), (std::vector<size_t>{0, 0, 0})) << "one node is never shown";
}

TEST_F(krRoadGraphTest, TheLinesOfANodeAndItsLinks)
{
    // Node 0 spans (0, 0, 0) to (10, 0, 0) and links to node 1, which spans (0, 0, 20) to (10, 2,
    // 20). Node 0 draws three lines for itself and three for the link, and node 1 draws three: 9
    // in all.
    graph.Load({{0, {0, 0, 0}, {10, 0, 0}, {1}}, {0, {0, 0, 20}, {10, 2, 20}, {}}});
    Run("showroad()");
    ASSERT_EQ(Render(), 9u);
    const std::vector<RecordingLines::Line>& lines = video.video->lines;
    // White markers up from both lifted side points, the yellow cross line.
    EXPECT_EQ(lines[0].from.y, 10.0f);
    // Side points are lifted by 10 and the markers rise 10 more, from y 10 to 20.
    EXPECT_EQ(lines[0].to.y, 20.0f);
    EXPECT_EQ(lines[1].from.x, 10.0f);
    EXPECT_EQ(lines[2].colour.g, 1.0f);
    EXPECT_EQ(lines[2].colour.b, 0.0f);
    // Red side A, blue side B, green centre line to the link.
    EXPECT_EQ(lines[3].colour.r, 1.0f);
    EXPECT_EQ(lines[3].to.z, 20.0f);
    EXPECT_EQ(lines[4].colour.b, 1.0f);
    // Node 1's side B at y 2, lifted by 10, gives 12.
    EXPECT_EQ(lines[4].to.y, 12.0f);
    EXPECT_EQ(lines[5].colour.g, 1.0f);
    // At weight 0.5 the centre line runs between midpoints: x 5 on node 0, and y (0 + 2) / 2 + 10
    // = 11 on node 1.
    EXPECT_EQ(lines[5].from.x, 5.0f);
    EXPECT_EQ(lines[5].to.y, 11.0f);
}

TEST_F(krRoadGraphTest, AnimateweightSweepsFromTheMiddleDownFirst)
{
    graph.Load({{0, {0, 0, 0}, {100, 0, 0}, {0}}});
    Run("showroad()");
    Run("animateweight()");
    EXPECT_TRUE(switches.roadWeightFalling);
    Render();
    // One render steps the weight down by 0.01, and 0.49 puts the centre line at x 51 of the 100
    // between the sides.
    EXPECT_FLOAT_EQ(graph.ShownWeight, 0.49f);
    EXPECT_FLOAT_EQ(video.video->lines[5].from.x, 51.0f) << "the centre line moves towards B";
    // From 0.49 the weight reaches 0 in about 49 more renders, within the 60 allowed. Falling is
    // then cleared, and the next render turns the weight upwards.
    for (int i = 0; i < 60 && switches.roadWeightFalling; ++i)
        Render();
    EXPECT_FALSE(switches.roadWeightFalling);
    EXPECT_LE(graph.ShownWeight, 0.0f);
    Render();
    EXPECT_GT(graph.ShownWeight, 0.0f) << "turned";
    Run("calcpath()");
    // calcpath flips the same switch as animateweight, so this second flip turns the weight view
    // off and the next render puts the weight back at 0.5.
    EXPECT_FALSE(switches.roadWeight) << "calcpath is animateweight";
    Render();
    EXPECT_EQ(graph.ShownWeight, 0.5f);
}

// The switches are the bound game's: another game's graph stays hidden, a
// graph without a game never draws, and without a bound game the commands do
// nothing.
TEST_F(krRoadGraphTest, TheCommandsSwitchTheBoundGamesGraphsAlone)
{
    Load(1);
    TestRunningGame other;
    krRoadGraph otherGraph(&other);
    krRoadGraph noGame(nullptr);
    for (krRoadGraph* loaded : {&otherGraph, &noGame})
        loaded->Nodes = graph.Nodes;
    Run("showroad()");
    Run("animateweight()");
    EXPECT_EQ(Render(), kLinesOfANode);
    EXPECT_EQ(RenderOf(otherGraph), 0u);
    EXPECT_EQ(RenderOf(noGame), 0u);
    EXPECT_FALSE(other.lookups.debugViews.road || other.lookups.debugViews.roadWeight);
    EXPECT_FALSE(other.lookups.debugViews.roadWeightFalling);

    // With no game bound the commands leave the switches as they were: road stays on and roadGrow
    // stays off.
    BindScriptGame(host.GetState(), nullptr);
    Run("showroad()");
    Run("animategrow()");
    EXPECT_TRUE(switches.road);
    EXPECT_FALSE(switches.roadGrow);
}

} // namespace
