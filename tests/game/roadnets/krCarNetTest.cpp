/*
 * Checks how krCarNet turns level car-node records into nodes whose links point into the net's own
 * Nodes, and how it fits a box around the in-bounds nodes. It also covers the nearest node,
 * nearest usable node and nearest link queries. Nets come from MakeCarNet with NetRecord records.
 * The drawing fixture sends krRender messages into a recording video device and counts the lines.
 * A net draws only when it was made for a game whose carNetNodes switch is on, in pass 3 with the
 * pre-alpha style; the shownodes script command flips that switch for the game bound to the script
 * state.
 */
#include "game/roadnets/krCarNet.h"
#include "game/base/krRunningGame.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/krScriptGame.h"
#include "game/roadnets/krNetCommands.h"
#include "tests/game/roadnets/krNetTestSupport.h"
#include "tests/support/krTestRunningGame.h"

#include <gtest/gtest.h>

namespace
{

// Even with no records the load yields two nodes: node 0 at z 0 linked to node 1 at z 1, neither
// in bounds nor enabled. With no node in bounds, the box is left at centre 0 with half sizes of
// -1e13 on x, y and z.
TEST(krCarNet, AnEmptyRecordGivesTwoLinkedNodesOutsideAnEmptyBox)
{
    const std::unique_ptr<krCarNet> owned = MakeCarNet({}, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    const krCarNet& net = *owned;
    // The level box passed in is kept as given: 8 is the w of its half extents.
    EXPECT_EQ(net.LevelBounds.halfExtents.w, 8.0f);
    EXPECT_EQ(net.Colour.g, 1.0f);
    ASSERT_EQ(net.Nodes.GetCount(), 2u);
    EXPECT_EQ(net.Nodes[0].Position.z, 0.0f);
    ASSERT_EQ(net.Nodes[0].Links.size(), 1u);
    EXPECT_EQ(net.Nodes[0].Links[0], &net.Nodes[1]);
    EXPECT_EQ(net.Nodes[1].Position.z, 1.0f);
    EXPECT_TRUE(net.Nodes[1].Links.empty());
    EXPECT_FALSE(net.Nodes[0].InBounds || net.Nodes[0].Enabled);
    for (float value : {net.Centre.x, net.Centre.y, net.Centre.z, net.Centre.w, net.HalfSize.w})
        EXPECT_EQ(value, 0.0f);
    for (float value : {net.HalfSize.x, net.HalfSize.y, net.HalfSize.z})
        EXPECT_EQ(value, -1e13f);
}

TEST(krCarNet, TheBoxSpansTheInBoundsNodesAndTheLinksTheirOwnNodes)
{
    std::vector<krLevelCarNode> records = {NetRecord({-4, 1, 2}, {1, 2, 1}), NetRecord({6, 3, -8}, {0}),
                                           NetRecord({100, 100, 100}, {}, false, false)};
    records[1].value = 77;
    // A track value of 2, not only the 1 that NetRecord writes, still makes the node in bounds.
    records[0].track = 2;
    records[0].links.push_back(3); // outside the record: dropped
    const std::unique_ptr<krCarNet> owned = MakeCarNet(records);
    krCarNet& net = *owned;
    // Only nodes 0 and 1 are in bounds, so the box spans x -4..6, y 1..3 and z -8..2. That gives
    // centre (1, 2, -3) and half sizes (5, 1, 5); node 2 at 100 is left out.
    EXPECT_FLOAT_EQ(net.Centre.x, 1.0f);
    EXPECT_FLOAT_EQ(net.Centre.y, 2.0f);
    EXPECT_FLOAT_EQ(net.Centre.z, -3.0f);
    EXPECT_FLOAT_EQ(net.HalfSize.x, 5.0f);
    EXPECT_FLOAT_EQ(net.HalfSize.y, 1.0f);
    EXPECT_FLOAT_EQ(net.HalfSize.z, 5.0f);
    EXPECT_EQ(net.HalfSize.w, 0.0f);
    // Links keep record order and the duplicate, and the link to the out-of-bounds node 2 stays;
    // only index 3, past the last node, is gone.
    EXPECT_EQ(net.Nodes[0].Links, (std::vector<krNetNode*>{&net.Nodes[1], &net.Nodes[2], &net.Nodes[1]}));
    EXPECT_TRUE(net.Nodes[0].InBounds);
    EXPECT_FALSE(net.Nodes[2].InBounds || net.Nodes[2].Enabled);
    EXPECT_EQ(net.Nodes[1].Tag, 77);
    for (const krNetNode& node : net.Nodes)
    {
        EXPECT_EQ(node.markOwner, nullptr) << "no racing path has claimed a node yet";
        EXPECT_EQ(node.markFrame, 0);
        EXPECT_EQ(node.markIndex, 0);
    }
    // GetNodeIndex maps a pointer back to its place in Nodes; null and a node of another net both
    // give -1.
    EXPECT_EQ(net.GetNodeIndex(&net.Nodes[2]), 2);
    EXPECT_EQ(net.GetNodeIndex(nullptr), -1);
    const std::unique_ptr<krCarNet> other = MakeCarNet({}, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    EXPECT_EQ(net.GetNodeIndex(&other->Nodes[1]), -1);
}

TEST(krCarNet, TheCutKeepsTheFirstFiveLinks)
{
    std::vector<krLevelCarNode> records(9);
    for (int32_t i = 1; i < 9; ++i)
        records[0].links.push_back(i);
    const std::unique_ptr<krCarNet> owned = MakeCarNet(records);
    krCarNet& net = *owned;
    EXPECT_EQ(net.Nodes[0].Links.size(), 8u) << "as the traffic net keeps them";
    // Node 0 keeps the front of its list, the links to nodes 1 to 5, so the fifth points at node
    // 5.
    net.CutLinks(krCarNet::kMostCarNetLinks);
    ASSERT_EQ(net.Nodes[0].Links.size(), 5u);
    EXPECT_EQ(net.Nodes[0].Links[4], &net.Nodes[5]);
}

// The score is x² + (3y)² + z², and a node must beat the best so far strictly, starting from 1e15.
// y 1 scores 9, x 2 scores 4 and x 4 scores 16. The nodes at z ±3 tie at 9, so index 1 is kept. x
// 1e8 scores 1e16 and y 1e8 scores 9e16, and neither beats 1e15, so 0 comes back.
TEST(krCarNet, NearestNodeWeighsHeightThreeTimesAndKeepsTheLowerIndex)
{
    const krVertex origin{};
    EXPECT_EQ(MakeCarNet({NetRecord({0, 1, 0}), NetRecord({2, 0, 0})})->FindNearestNode(origin), 1)
        << "9 against 4";
    EXPECT_EQ(MakeCarNet({NetRecord({0, 1, 0}), NetRecord({4, 0, 0})})->FindNearestNode(origin), 0)
        << "9 against 16";
    EXPECT_EQ(MakeCarNet({NetRecord({5, 0, 0}), NetRecord({0, 0, 3}), NetRecord({0, 0, -3})})
                  ->FindNearestNode(origin),
              1);
    EXPECT_EQ(MakeCarNet({NetRecord({1e8f, 0, 0}), NetRecord({0, 1e8f, 0})})->FindNearestNode(origin), 0)
        << "nothing nearer than 1e15";
    // A net that is constructed but never loaded also answers 0.
    krCarNet empty(krBox{}, nullptr);
    EXPECT_EQ(empty.FindNearestNode(origin), 0);
}

// A node qualifies only if it is enabled and at least one of its links leads to an enabled node.
// Among those the nearest wins; with none the answer is 0.
TEST(krCarNet, NearestEnabledNodeNeedsAnEnabledLink)
{
    const krVertex origin{};
    // 0 far, enabled, linked to 3; 1 near but disabled; 2 nearer than 0 but
    // its only link leads to the disabled 1; 3 enabled without links.
    const std::unique_ptr<krCarNet> owned =
        MakeCarNet({NetRecord({9, 0, 0}, {3}), NetRecord({1, 0, 0}, {0}, true, false),
                    NetRecord({2, 0, 0}, {1}), NetRecord({3, 0, 0})});
    const krCarNet& net = *owned;
    // Node 0, at distance 9, wins because the nearer nodes 1 and 2 do not qualify; the plain query
    // still picks node 1 at distance 1.
    EXPECT_EQ(net.FindNearestEnabledNode(origin), 0);
    EXPECT_EQ(net.FindNearestNode(origin), 1);
    // Node 0 is enabled but links only to the disabled node 1, and node 1 has no links.
    const std::unique_ptr<krCarNet> none =
        MakeCarNet({NetRecord({1, 0, 0}, {1}), NetRecord({2, 0, 0}, {}, true, false)});
    EXPECT_EQ(none->FindNearestEnabledNode({5, 0, 0}), 0) << "no node qualifies";
    const std::unique_ptr<krCarNet> ties =
        MakeCarNet({NetRecord({0, 0, 4}, {1}), NetRecord({0, 0, -4}, {0})});
    EXPECT_EQ(ties->FindNearestEnabledNode(origin), 0);
}

TEST(krCarNet, NearestSegmentGivesTheLinkAndWhereAlongIt)
{
    // 0 -> 1 along x from 0 to 10; 2 -> 3 far away.
    const std::unique_ptr<krCarNet> owned =
        MakeCarNet({NetRecord({0, 0, 0}, {1}), NetRecord({10, 0, 0}), NetRecord({0, 0, 100}, {3}),
                    NetRecord({10, 0, 100})});
    const krCarNet& net = *owned;
    struct Case
    {
        krVertex point;
        float t;
        int32_t from;
    };
    // The fraction along the nearest link is clamped to 0..1. (-3, 0, 1) lies before node 0 and
    // (14, 5, 0) lies past node 1. (2.5, 0, 3) is 2.5 of 10 along. (7.5, 0, 96) is 4 from link 2
    // -> 3 but 96 from link 0 -> 1, so it lands at 0.75 on 2 -> 3.
    for (const Case& c : {Case{{-3, 0, 1}, 0.0f, 0}, Case{{14, 5, 0}, 1.0f, 0}, Case{{2.5f, 0, 3}, 0.25f, 0},
                          Case{{7.5f, 0, 96}, 0.75f, 2}})
    {
        const krNetNode* from = nullptr;
        const krNetNode* to = nullptr;
        EXPECT_FLOAT_EQ(net.FindNearestSegment(c.point, from, to), c.t);
        EXPECT_EQ(from, &net.Nodes[uint32_t(c.from)]);
        EXPECT_EQ(to, &net.Nodes[uint32_t(c.from + 1)]);
    }
    // A lone node has no link: the result is 0 and neither out pointer is written, which the
    // sentinel shows.
    const std::unique_ptr<krCarNet> unlinked = MakeCarNet({NetRecord({0, 0, 0})});
    const krNetNode sentinel;
    const krNetNode* from = &sentinel;
    const krNetNode* to = &sentinel;
    EXPECT_EQ(unlinked->FindNearestSegment({1, 0, 0}, from, to), 0.0f);
    EXPECT_EQ(from, &sentinel) << "untouched";
    EXPECT_EQ(to, &sentinel);
}

// Installs a recording video device, then draws by sending krRender with a chosen pass and shader
// style.
class krCarNetDrawing : public ::testing::Test
{
protected:
    // The lines drawn; 0 once the device is gone.
    size_t Draw(krCarNet& net, int32_t pass, int32_t style)
    {
        // Guarded because one test clears video.video after releasing the devices.
        if (video.video) video.video->lines.clear();
        krRenderContext render;
        render.pass = pass;
        render.style = style;
        krSendMessage<krRender>(net, render);
        return video.video ? video.video->lines.size() : 0;
    }

    NetVideo video;
    const int32_t preAlpha = GetShaderStyleId(krString(u"RenderWorldPreAlpha"));
    TestRunningGame game;
    // A reference into game's debug views, so it is declared after game to bind to a constructed
    // object.
    bool& showNodes = game.lookups.debugViews.carNetNodes;
};

// Two nodes, each linked to the other, give two markers and two link lines. A net made without a
// game draws nothing even with this game's switch on, and so do pass 2 and the plain RenderWorld
// style.
TEST_F(krCarNetDrawing, OnlyWithShowNodesInThePreAlphaPassThree)
{
    const std::vector<krLevelCarNode> records{NetRecord({0, 0, 0}, {1}), NetRecord({5, 0, 0}, {0})};
    const std::unique_ptr<krCarNet> owned = MakeCarNet(records, {}, &game);
    krCarNet& net = *owned;
    EXPECT_EQ(Draw(net, 3, preAlpha), 0u) << "shownodes is off";
    showNodes = true;
    EXPECT_EQ(Draw(net, 3, preAlpha), 4u) << "two markers, two links";
    EXPECT_EQ(Draw(*MakeCarNet(records), 3, preAlpha), 0u) << "a net without a game";
    EXPECT_EQ(Draw(net, 2, preAlpha), 0u);
    EXPECT_EQ(Draw(net, 3, GetShaderStyleId(krString(u"RenderWorld"))), 0u);
    // With the devices released and the pointer cleared, Draw skips the recorder, and the render
    // must still return with nothing to draw on.
    krEngine::Global().ReleaseDevices();
    video.video = nullptr;
    Draw(net, 3, preAlpha); // without a device: nothing to draw on
}

// A marker takes its colour from its node and a link from the node it leads to. A plain node uses
// the net's colour, and a node outside the box uses that colour at half strength, alpha included.
// A disabled node is blue, also when it is outside the box as well.
TEST_F(krCarNetDrawing, TheColourTellsTheNetAndTheNodesState)
{
    showNodes = true;
    // 0 plain, linked to 1 (outside the box), 2 (disabled) and 3 (both).
    const std::unique_ptr<krCarNet> owned =
        MakeCarNet({NetRecord({0, 0, 0}, {1, 2, 3}), NetRecord({1, 0, 0}, {}, false),
                    NetRecord({2, 0, 0}, {}, true, false), NetRecord({3, 0, 0}, {}, false, false)},
                   {}, &game);
    krCarNet& net = *owned;
    net.Colour = {1, 0, 0, 1};
    // Four markers and three links make seven lines.
    ASSERT_EQ(Draw(net, 3, preAlpha), 7u);
    const std::vector<RecordingLines::Line>& lines = video.video->lines;
    EXPECT_EQ(lines[0].to.y, 10.0f) << "the marker";
    // Node 0's marker and links, then the markers of 1, 2 and 3.
    const krColor expected[7] = {{1, 0, 0, 1},       {0.5f, 0, 0, 0.5f}, {0, 0, 1, 1}, {0, 0, 1, 1},
                                 {0.5f, 0, 0, 0.5f}, {0, 0, 1, 1},       {0, 0, 1, 1}};
    for (size_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(lines[i].colour.r, expected[i].r) << i;
        EXPECT_EQ(lines[i].colour.b, expected[i].b) << i;
        EXPECT_EQ(lines[i].colour.a, expected[i].a) << i;
    }
    EXPECT_EQ(lines[1].to.x, 1.0f) << "links in order";
    // A net that keeps its default Colour, whose green is 1, as the empty-record test shows.
    const std::unique_ptr<krCarNet> traffic = MakeCarNet({NetRecord({0, 0, 0})}, {}, &game);
    Draw(*traffic, 3, preAlpha);
    EXPECT_EQ(video.video->lines[0].colour.g, 1.0f) << "the traffic net keeps its white";
}

// "shownodes" toggles the nets of the game bound with the script state, not
// those of another game; without a bound game it does nothing.
TEST_F(krCarNetDrawing, ShownodesTogglesTheNetsOfTheBoundGameAlone)
{
    // Each net has one unlinked node, so a drawn net gives one marker line. The calls flip the
    // switch on, leave it alone with no game bound, then flip it off.
    krLuaHost host{size_t(8) << 20};
    scriptHost = &host;
    TestRunningGame other;
    const std::unique_ptr<krCarNet> net = MakeCarNet({NetRecord({0, 0, 0})}, {}, &game);
    const std::unique_ptr<krCarNet> otherNet = MakeCarNet({NetRecord({0, 0, 0})}, {}, &other);
    const auto drawn = [&] {
        return std::vector<size_t>{Draw(*net, 3, preAlpha), Draw(*otherNet, 3, preAlpha)};
    };
    BindScriptGame(host.GetState(), &game);
    host.RunUtf8(0, "shownodes()");
    EXPECT_EQ(drawn(), (std::vector<size_t>{1, 0}));
    BindScriptGame(host.GetState(), nullptr);
    host.RunUtf8(0, "shownodes()");
    EXPECT_EQ(drawn(), (std::vector<size_t>{1, 0})) << "no game: nothing toggled";
    BindScriptGame(host.GetState(), &game);
    host.RunUtf8(0, "shownodes()");
    EXPECT_EQ(drawn(), (std::vector<size_t>{0, 0}));
    // Cleared before the local host is destroyed at the end of the test.
    scriptHost = nullptr;
}

} // namespace
