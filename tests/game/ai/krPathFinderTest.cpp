/*
 * Checks the car-net path finder on small hand-built nets: which branch it takes and what that
 * costs, how slopes, disabled nodes and ties decide, when the search stops, how it fails on a net
 * too big for its reserved records, and how a seeded randomness setting changes which record is
 * expanded. The fixture owns each net and points the finder at it. FindPath takes the goal before
 * the start and fills the path from start to goal. GetPathCost reports the same cost plus the
 * estimate still left at the last node.
 */
#include "game/ai/krPathFinder.h"

#include "engine/core/math/krRandom.h"
#include "tests/game/ai/krAITestNets.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

// Counted on a console capture to show exactly one report per failed query.
constexpr char16_t kCapacityLine[] = u"Error in pathfinding! Reserved capacity exceeded";

class PathFinderTest : public ::testing::Test
{
protected:
    // Loads the net and aims the finder at it.
    krCarNet& Net(const std::vector<krLevelCarNode>& records)
    {
        // Assigning frees the previous net, so the finder is re-aimed at once; pointers from Node
        // or Nodes taken before this call dangle afterwards.
        net_ = MakeCarNet(records);
        finder.net = net_.get();
        return *net_;
    }
    const krNetNode* Node(uint32_t index) const { return &net_->Nodes[index]; }
    krNetNodeList Nodes(std::initializer_list<uint32_t> indices) const
    {
        krNetNodeList nodes;
        for (uint32_t index : indices)
            nodes.push_back(Node(index));
        return nodes;
    }

    krPathFinder finder;
    krNetNodeList path;

private:
    std::unique_ptr<krCarNet> net_;
};

// A(0,0,0) -> B(3,0,4), C(6,0,0); B -> D(6,0,8); C -> D.
std::vector<krLevelCarNode> DiamondRecords(float heightOfB = 0.0f, bool bEnabled = true)
{
    // Horizontal legs are A-B 5 and B-D 5 (total 10) against A-C 6 and C-D 8 (total 14); a
    // disabled B still wins at 10 plus half of one 5 leg, 12.5.
    return {NetRecord({0, 0, 0}, {1, 2}), NetRecord({3, heightOfB, 4}, {3}, true, bEnabled),
            NetRecord({6, 0, 0}, {3}), NetRecord({6, 0, 8})};
}

TEST_F(PathFinderTest, TakesTheCheaperBranchUnlessItIsTooSteepAndDisabledNodesCostHalfAsMuchAgain)
{
    struct Case
    {
        const char* name;
        float heightOfB;
        bool bEnabled;
        std::initializer_list<uint32_t> path;
        float cost;
    };
    // A rise of 6 over a horizontal 5 is refused, so the search falls back to the branch costing
    // 14.
    for (const Case& c : {Case{"flat", 0.0f, true, {0, 1, 3}, 10.0f},
                          Case{"B 6 up over 5: too steep", 6.0f, true, {0, 2, 3}, 14.0f},
                          Case{"B disabled", 0.0f, false, {0, 1, 3}, 12.5f}})
    {
        Net(DiamondRecords(c.heightOfB, c.bEnabled));
        EXPECT_FLOAT_EQ(finder.FindPath(Node(3), Node(0), path), c.cost) << c.name;
        EXPECT_EQ(path, Nodes(c.path)) << c.name;
        const krNetNode* goal = Node(3);
        // The goal is reached exactly, so no estimate is left over and GetPathCost equals
        // FindPath.
        EXPECT_FLOAT_EQ(finder.GetPathCost({&goal, 1}, Node(0)), c.cost) << c.name;
    }
}

TEST_F(PathFinderTest, AGoalMetOnGenerationEndsTheSearchEvenWhenAnotherIsNearer)
{
    // A -> B(10), G1(100); B -> G2(20).
    Net({NetRecord({0, 0, 0}, {1, 2}), NetRecord({10, 0, 0}, {3}), NetRecord({100, 0, 0}),
         NetRecord({20, 0, 0})});
    // G1 is generated along with B when A is expanded, and that ends the search at 100, though the
    // route through B reaches G2 for 20.
    EXPECT_EQ(finder.FindPath(Nodes({2, 3}), Node(0), path), 100.0f);
    EXPECT_EQ(path, Nodes({0, 2}));
}

TEST_F(PathFinderTest, TheStartIsNeverTestedAgainstTheGoals)
{
    Net({NetRecord({0, 0, 0}, {1}), NetRecord({10, 0, 0}, {0})});
    // B links back to A, yet the result is still no path and an emptied path list.
    EXPECT_EQ(finder.FindPath(Node(0), Node(0), path), krPathFinder::kNoPath);
    EXPECT_TRUE(path.empty());
}

TEST_F(PathFinderTest, SlopesCountOnlyUphillAndDistancesOnlyHorizontally)
{
    Net({NetRecord({0, 10, 0}, {1}), NetRecord({9, 0, 0})});
    // The cost is the horizontal 9, not the sloped length.
    EXPECT_EQ(finder.FindPath(Node(1), Node(0), path), 9.0f) << "downhill is fine";
    EXPECT_EQ(path, Nodes({0, 1}));

    Net({NetRecord({0, 0, 0}, {1}), NetRecord({9, 10, 0})});
    // Climbing 10 over 9 is refused, so the only link is unusable and nothing is found.
    EXPECT_EQ(finder.FindPath(Node(1), Node(0), path), krPathFinder::kNoPath) << "10 up over 9";

    // The goal hangs 100 above C and is linked to nothing: C meets the test.
    Net({NetRecord({0, 0, 0}, {1}), NetRecord({10, 0, 0}), NetRecord({10, 100, 0})});
    // The path ends at C, not at the goal node, and costs only the horizontal 10.
    EXPECT_EQ(finder.FindPath(Node(2), Node(0), path), 10.0f);
    EXPECT_EQ(path, Nodes({0, 1}));
}

TEST_F(PathFinderTest, TiesAreBrokenByTheHeapRules)
{
    Net(GridRecords(3, 3, 10.0f));
    // Every shortest route through the grid costs 40; the heap's ordering picks the one listed.
    EXPECT_EQ(finder.FindPath(Node(8), Node(0), path), 40.0f);
    // (0,0), (10,0), (10,10), (20,10), (20,20).
    EXPECT_EQ(path, Nodes({0, 1, 4, 5, 8}));
}

TEST_F(PathFinderTest, GetPathCostAddsTheLastEstimateThatFindPathLeavesOut)
{
    Net({NetRecord({0, 0, 0}, {1}), NetRecord({10, 0, 0}), NetRecord({10, 0, 0.05f})});
    const krNetNode* goal = Node(2);
    EXPECT_EQ(finder.FindPath(goal, Node(0), path), 10.0f);
    // Node 1 is 0.05 from the goal: FindPath stops there at 10, while GetPathCost adds that 0.05
    // and leaves node 1 in result.
    EXPECT_FLOAT_EQ(finder.GetPathCost({&goal, 1}, Node(0)), 10.05f);
    EXPECT_EQ(finder.result.node, Node(1));
}

TEST_F(PathFinderTest, ABigNetRunsOutOfRecordsWithOneLineAQueryAndTheNextQueryStartsEmpty)
{
    // A chain of 5000 nodes 10 apart and an unreachable goal beside it.
    std::vector<krLevelCarNode> records;
    for (int32_t i = 0; i < 5000; ++i)
        records.push_back(NetRecord({float(i) * 10.0f, 0, 0}, {i + 1 < 5000 ? i + 1 : i}));
    records.push_back(NetRecord({0, 0, -500}));
    Net(records);
    ConsoleCapture console;
    for (int query = 1; query <= 2; ++query)
    {
        EXPECT_EQ(finder.FindPath(Node(5000), Node(0), path), krPathFinder::kNoPath);
        EXPECT_TRUE(path.empty());
        // The count rises by exactly one per failing query.
        EXPECT_EQ(console.Count(kCapacityLine), query);
    }
    // A fresh query on the same finder finds a short path at once.
    EXPECT_EQ(finder.FindPath(Node(3), Node(0), path), 30.0f);
    EXPECT_EQ(path, Nodes({0, 1, 2, 3}));
    EXPECT_EQ(console.Count(kCapacityLine), 2);
}

TEST_F(PathFinderTest, FindPathToPointAimsAtTheNodeNearestThePoint)
{
    Net(DiamondRecords());
    // The point is nearest C, index 2, which lies six along x from A.
    EXPECT_EQ(finder.FindPathToPoint({6.5f, 0, 0.5f}, Node(0), path), 6.0f);
    EXPECT_EQ(path, Nodes({0, 2}));
    krPathFinder unaimed;
    path = Nodes({1});
    // With no net the finder returns no path and clears a path list that held a node.
    EXPECT_EQ(unaimed.FindPathToPoint({6, 0, 0}, Node(0), path), krPathFinder::kNoPath);
    EXPECT_TRUE(path.empty());
}

TEST_F(PathFinderTest, RandomnessExpandsTheKMinusFirstBestRecordAndRepeatsUnderASeed)
{
    // A -> B1..B19 at f 1000 + 20 i; each Bi -> its own node within 0.1 of the
    // goal G, so the path names the B that was expanded.
    std::vector<krLevelCarNode> records = {NetRecord({0, 0, 0}), NetRecord({0, 0, 1000})};
    for (int32_t i = 1; i <= 19; ++i)
    {
        records[0].links.push_back(int32_t(records.size()));
        // Bi lies 10 i behind A and links to its own near-goal node, so its f is 10 i plus about
        // 1000 plus 10 i, that is 1000 + 20 i, ranking B1 first, then B2 and so on.
        records.push_back(NetRecord({0, 0, -10.0f * float(i)}, {int32_t(records.size()) + 1}));
        records.push_back(NetRecord({0.001f * float(i), 0, 1000}));
    }
    Net(records);
    finder.randomness = 20;
    bool someSkipped = false;
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        SeedRandom(seed);
        // Mirrors the finder's own draws: one goes to expanding the start, and the next picks the
        // record.
        RandomInt(); // the draw of the start's expansion
        const int k = RandomInt() % 20;
        // For example, k of 5 expects B4, which is node 8; k of 0, 1 or 2 keeps the best, B1.
        const uint32_t expected = k > 2 ? uint32_t(k - 1) : 1;
        someSkipped = someSkipped || expected > 1;
        SeedRandom(seed);
        ASSERT_LT(finder.FindPath(Node(1), Node(0), path), krPathFinder::kNoPath);
        ASSERT_EQ(path.size(), 3u);
        EXPECT_EQ(path[1], Node(2 * expected)) << "seed " << seed << " k " << k;
        krNetNodeList again;
        SeedRandom(seed);
        finder.FindPath(Node(1), Node(0), again);
        // Reseeding gives the same draws and so the same path.
        EXPECT_EQ(again, path);
    }
    EXPECT_TRUE(someSkipped);
    finder.randomness = 0;
    // Without randomness B1 is taken: 10 to B1 plus about 1010 on to its goal node.
    EXPECT_NEAR(finder.FindPath(Node(1), Node(0), path), 1020.0f, 0.01f);
    EXPECT_EQ(path[1], Node(2));
}

} // namespace
