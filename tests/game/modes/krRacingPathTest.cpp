// Checkpoints on the AI's car net: their gate nodes and the racing path.
#include "game/modes/krRacingPath.h"
#include "game/ai/krCheckpointGoals.h"
#include "game/modes/krModeTriggerClasses.h"
#include "tests/game/modes/krRacingPathRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/level/DemoLoop.h"
#include "tools/level/LevelFixtures.h"
#include "tools/mission/RaceMission.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace
{

using Lines = std::vector<std::string>;

// Counted in the console capture. The first is printed when a gate's box holds no net node and the
// nearest node has to stand in. The second is printed when a gate node's path cost to the next
// gate's nodes is the no-path cost.
constexpr char16_t kNoClosestNode[] = u"Checkpoint has no closest node! AI will fail here";
constexpr char16_t kCannotReach[] = u"Checkpoint can not reach the next checkpoint! AI will fail here";

// Twelve nodes round a circle of radius 100, each linked to the next: node 0
// at (0, 0, -100), node 6 at (0, 0, 100), where gates along z hold one node.
std::vector<krLevelCarNode> Loop()
{
    // Node i sits at angle i times 30 degrees, so neighbouring nodes are a chord of 2 × 100 ×
    // sin(15°) ≈ 51.764 apart. Six chords, ≈ 310.583, lead from node 0 to node 6. Those are the
    // costs the loop tests expect.
    std::vector<krLevelCarNode> records;
    for (int32_t i = 0; i < 12; ++i)
    {
        const double angle = double(i) * std::numbers::pi / 6.0;
        records.push_back(NetRecord({float(100.0 * std::sin(angle)), 0.0f, float(-100.0 * std::cos(angle))},
                                    {(i + 1) % 12}));
    }
    return records;
}

// Each pair of records has one node just inside an edge of the box and one just outside it: y at
// -10 against -10.1, y at 9.9 against 10.1, x at 20 against 20.1, and z at -75 against 75.1.
TEST(krRacingPath, GateNodesLieInTheNodeBoxWithItsSurfaceInside)
{
    // Size 40 at the origin: across +-20, from 10 below to 10 above, +-75 deep.
    const std::vector<krLevelCarNode> records = {
        NetRecord({0.0f, -10.0f, 0.0f}), NetRecord({0.0f, -10.1f, 0.0f}), NetRecord({0.0f, 9.9f, 0.0f}),
        NetRecord({0.0f, 10.1f, 0.0f}),  NetRecord({20.0f, 0.0f, 0.0f}),  NetRecord({20.1f, 0.0f, 0.0f}),
        NetRecord({0.0f, 0.0f, -75.0f}), NetRecord({0.0f, 0.0f, 75.1f}),
    };
    NetRaceRig rig(records);
    ConsoleCapture console;
    krCheckpoint* gate = rig.Gate({}, 40.0f);
    EXPECT_EQ(gate->gateNodes, (std::vector<krNetNode*>{rig.Node(0), rig.Node(2), rig.Node(4), rig.Node(6)}));
    // Node 2 is 9.9 from the gate's position and node 0 is 10, so node 2 is nearer even though
    // node 0 comes first.
    EXPECT_EQ(gate->closestGateNode, rig.Node(2));
    EXPECT_EQ(console.Count(kNoClosestNode), 0);

    // Turned a quarter about the vertical and moved: the box turns with it.
    NetRaceRig turned(
        {NetRecord({100.0f, 0.0f, 0.0f}), NetRecord({170.0f, 0.0f, 0.0f}), NetRecord({100.0f, 0.0f, 21.0f})});
    krCheckpoint* moved = turned.Add<krCheckpoint>();
    moved->position = {100.0f, 0.0f, 0.0f, 0.0f};
    // This quaternion is a quarter turn about y. The 75-deep axis now lies along x, so node 1, 70
    // along x, is inside the box. Node 2, 21 along z, is past the box's 20 half-width.
    moved->rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    moved->size = 40.0f;
    turned.PreCache(*moved);
    EXPECT_EQ(moved->gateNodes, (std::vector<krNetNode*>{turned.Node(0), turned.Node(1)}));
}

TEST(krRacingPath, OfTwoGateNodesEquallyNearTheEarlierIsTheClosest)
{
    // Nodes 1 and 2 are both 5 from the origin. Node 0, at 50, is still inside the 75-deep box,
    // which is why the box holds three gate nodes.
    NetRaceRig rig(
        {NetRecord({0.0f, 0.0f, 50.0f}), NetRecord({0.0f, 0.0f, 5.0f}), NetRecord({0.0f, 0.0f, -5.0f})});
    krCheckpoint* gate = rig.Gate({}, 40.0f);
    EXPECT_EQ(gate->gateNodes.size(), 3u);
    EXPECT_EQ(gate->closestGateNode, rig.Node(1));
}

TEST(krRacingPath, WithoutANodeInTheBoxTheNearestNodeStandsIn)
{
    // Size -1 makes the box empty.
    NetRaceRig rig(
        {NetRecord({0.0f, 0.0f, 0.0f}), NetRecord({300.0f, 0.0f, 0.0f}), NetRecord({30.0f, 0.0f, 10.0f})});
    ConsoleCapture console;
    // The nearest node to (40, 0, 0) is node 2, about 14.1 away. Node 0 is 40 away and node 1 is
    // 260, so node 2 becomes both the gate node and the closest one.
    krCheckpoint* gate = rig.Gate({40.0f, 0.0f, 0.0f, 0.0f}, -1.0f);
    EXPECT_EQ(console.Count(kNoClosestNode), 1);
    EXPECT_EQ(gate->gateNodes, std::vector<krNetNode*>{rig.Node(2)});
    EXPECT_EQ(gate->closestGateNode, rig.Node(2));

    // Found once: a second pre-cache keeps them and prints nothing more.
    rig.PreCache(*gate);
    EXPECT_EQ(console.Count(kNoClosestNode), 1);
    EXPECT_EQ(gate->gateNodes.size(), 1u);
}

TEST(krRacingPath, WithoutTheLevelsNetsNoGateNodesAreLookedFor)
{
    // A plain RaceRig never sets game.nets, so pre-cache has no car net to search.
    RaceRig rig;
    ConsoleCapture console;
    krCheckpoint* gate = rig.Gate({}, 40.0f);
    EXPECT_TRUE(gate->gateNodes.empty());
    EXPECT_EQ(gate->closestGateNode, nullptr);
    EXPECT_EQ(console.Count(kNoClosestNode), 0);
}

TEST(krRacingPath, DriversFindACheckpointsGoalNodesAndNothingElses)
{
    RegisterModeTriggerClasses();
    NetRaceRig rig({NetRecord({0.0f, 0.0f, 0.0f})});
    krCheckpoint* gate = rig.Gate({}, 40.0f);
    // For a checkpoint, the goal list is its own gateNodes vector, not a copy. A car or a null
    // pointer yields no goals.
    EXPECT_EQ(FindCheckpointGoals(gate), &gate->gateNodes);
    EXPECT_EQ(FindCheckpointGoals(rig.Car()), nullptr);
    EXPECT_EQ(FindCheckpointGoals(nullptr), nullptr);
}

TEST(krRacingPath, SuccessorsComeChoosableFirstByCost)
{
    krCarPath path(4);
    path[1] = {{}, 4.0f, {}, krCarPathNode::kChoosable};
    path[2] = {{}, 2.0f, {}, 0};
    path[3] = {{}, 3.0f, {}, krCarPathNode::kChoosable};
    for (const int32_t index : {1, 2, 3})
        InsertSuccessor(path, 0, index);
    // Choosable records come first, cheapest first: 3 (cost 3), then 1 (cost 4). Record 2, which
    // is not choosable, comes last even though its cost of 2 is the lowest.
    EXPECT_EQ(path[0].successors, (std::vector<int32_t>{3, 1, 2}));
    // Equal keys keep the earlier first.
    path.push_back({{}, 3.0f, {}, krCarPathNode::kChoosable});
    // Record 4 ties with record 3 on both flag and cost, so it goes in after record 3 rather than
    // before it.
    InsertSuccessor(path, 0, 4);
    EXPECT_EQ(path[0].successors, (std::vector<int32_t>{3, 4, 1, 2}));
}

TEST(krRacingPath, AroundALoopThePathRunsToTheNextGateAndTheLinkPathToo)
{
    ForceGameType(1);
    NetRaceRig rig(Loop());
    krCheckpoint* first = rig.GateAt(0);
    krCheckpoint* second = rig.GateAt(6);
    first->links = {second->GetEntityId()};
    second->links = {first->GetEntityId()};
    ConsoleCapture console;
    rig.PreCache(*first);
    rig.PreCache(*second);
    EXPECT_EQ(console.Count(u"AI will fail here"), 0);

    // Each cost is the loop distance left to node 6; for example, n5 is one chord, 51.764, away.
    // Only the gate record has the G flag, and only the record for the next gate's node has the E
    // flag.
    EXPECT_EQ(rig.Records(*first),
              (Lines{"n0 310.583 [1] CNG", "n1 258.819 [2] CN", "n2 207.055 [3] CN", "n3 155.291 [4] CN",
                     "n4 103.528 [5] CN", "n5 51.764 [6] CN", "n6 0.000 [] CNE"}));
    EXPECT_EQ(*first->gatePathIndex, std::vector<int32_t>{0});
    EXPECT_EQ(rig.Records(*second)[0], "n6 310.583 [1] CNG");
    EXPECT_EQ(rig.Records(*second)[6], "n0 0.000 [] CNE");

    // The link path: the net's route from the gate to the linked gate.
    ASSERT_EQ(first->linkPaths.size(), 1u);
    EXPECT_EQ(first->linkPaths[0].size(), 7u);
    EXPECT_EQ(first->linkPaths[0].front(), rig.Node(0));
    EXPECT_EQ(first->linkPaths[0].back(), rig.Node(6));

    // A car that follows the path with choice 0 drives it to its end.
    const krCarPath& path = *first->pathNodes;
    const krCarPathNode* at = &path[0];
    int32_t steps = 0;
    // GetNextNode returns null at a record with no successors. Following choice 0 therefore stops
    // on the end record, after one step per chord.
    while (const krCarPathNode* next = krCarPath::GetNextNode(*at, path, 0))
        at = next, ++steps;
    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(at->flags & krCarPathNode::kEndNode);
}

TEST(krRacingPath, AtAForkBothBranchesLeadOnTheCheaperFirst)
{
    ForceGameType(1);
    // 0 forks to 2 (the long way) and 1 (the short way), both reaching 3.
    NetRaceRig rig({NetRecord({0.0f, 0.0f, 0.0f}, {2, 1}), NetRecord({50.0f, 0.0f, 20.0f}, {3}),
                    NetRecord({50.0f, 0.0f, 60.0f}, {3}), NetRecord({100.0f, 0.0f, 0.0f})});
    krCheckpoint* first = rig.GateAt(0);
    first->links = {rig.GateAt(3)->GetEntityId()};
    rig.PreCache(*first);
    // Growth is depth-first in link order. Node 2, the first link, gets records 1 and 2, then node
    // 1 gets records 3 and 4. Each reaching of node 3 makes its own end record. n1's cost is
    // sqrt(50² + 20²) ≈ 53.852, n2's is sqrt(50² + 60²) ≈ 78.102, and n0's is 50² + 20² under the
    // root plus 53.852 ≈ 107.703. That puts n1 (index 3) first among the successors.
    EXPECT_EQ(rig.Records(*first), (Lines{"n0 107.703 [3 1] CNG", "n2 78.102 [2] CN", "n3 0.000 [] CNE",
                                          "n1 53.852 [4] CN", "n3 0.000 [] CNE"}));
    const krCarPath& path = *first->pathNodes;
    // Choice 0 takes the cheaper branch through node 1, and choice 1 takes the branch through node
    // 2.
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 0), &path[3]);
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 1), &path[1]);
}

TEST(krRacingPath, ASuccessorOfEqualCostIsClaimedACostlierOneSkippedAndEndNodesComeFirst)
{
    ForceGameType(1);
    // 1 lies straight below 0, so it costs the same; 3 lies behind.
    NetRaceRig rig({NetRecord({0.0f, 0.0f, 0.0f}, {1, 3, 2}), NetRecord({0.0f, -20.0f, 0.0f}, {2}),
                    NetRecord({100.0f, 0.0f, 0.0f}), NetRecord({-50.0f, 0.0f, 0.0f}, {2})});
    krCheckpoint* first = rig.GateAt(0);
    first->links = {rig.GateAt(2)->GetEntityId()};
    rig.PreCache(*first);
    // n1 costs 100 like n0, so it is claimed; only a strictly higher cost is skipped. n3 costs 150
    // and gets no record. Node 2, reached straight from n0, adds end record 3, which goes in front
    // of record 1.
    EXPECT_EQ(rig.Records(*first),
              (Lines{"n0 100.000 [3 1] CNG", "n1 100.000 [2] CN", "n2 0.000 [] CNE", "n2 0.000 [] CNE"}));
}

TEST(krRacingPath, AStepSteeperThanItIsLongIsNotChoosable)
{
    ForceGameType(1);
    // From 0: a ramp rising 5 over 3, one rising 3 over 5, and the flat road.
    NetRaceRig rig({NetRecord({0.0f, 0.0f, 0.0f}, {1, 2, 3}), NetRecord({3.0f, 5.0f, 0.0f}, {4}),
                    NetRecord({5.0f, 3.0f, 0.0f}, {4}), NetRecord({100.0f, 0.0f, 0.0f}, {4}),
                    NetRecord({200.0f, 0.0f, 0.0f})});
    krCheckpoint* first = rig.GateAt(0);
    first->links = {rig.GateAt(4)->GetEntityId()};
    rig.PreCache(*first);
    // The ramp to n1 rises 5 over a run of 3. Since 25 > 9, that record loses C and sorts after
    // the choosable ones. The costs show only the horizontal distance to n4 counting: 197 from x =
    // 3, 195 from x = 5.
    EXPECT_EQ(rig.Records(*first),
              (Lines{"n0 200.000 [5 3 1] CNG", "n1 197.000 [2] N", "n4 0.000 [] CNE", "n2 195.000 [4] CN",
                     "n4 0.000 [] CNE", "n3 100.000 [6] CN", "n4 0.000 [] CNE"}));
    // Choices step back past the steep ramp.
    const krCarPath& path = *first->pathNodes;
    // With three successors, of which two are choosable, choice 2 lands on record 3 (n2), not on
    // the steep record 1.
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 2), &path[3]);
}

TEST(krRacingPath, AGateThatCannotReachTheNextIsNotGrownFrom)
{
    ForceGameType(1);
    // 2 and 3 are an island 0 and 1 never reach.
    NetRaceRig rig({NetRecord({0.0f, 0.0f, 0.0f}, {1}), NetRecord({50.0f, 0.0f, 0.0f}, {0}),
                    NetRecord({500.0f, 0.0f, 0.0f}, {3}), NetRecord({550.0f, 0.0f, 0.0f}, {2})});
    krCheckpoint* first = rig.GateAt(0);
    first->links = {rig.GateAt(2)->GetEntityId()};
    ConsoleCapture console;
    rig.PreCache(*first);
    // The gate record keeps the no-path cost of 1e10 and gets no successors, because growth only
    // starts from a gate node with a lower cost.
    EXPECT_EQ(rig.Records(*first), Lines{"n0 10000000000.000 [] CNG"});
    EXPECT_EQ(console.Count(kCannotReach), 1);
    EXPECT_TRUE(first->linkPaths[0].empty());
}

TEST(krRacingPath, AGateLinkedToTheFinishStartsTheRaceAndRunsOnThroughTheLapLinks)
{
    ForceGameType(1);
    NetRaceRig rig(Loop());
    krCheckpoint* last = rig.GateAt(6);
    krCheckpoint* first = rig.GateAt(0);
    krFinish* finish = rig.Add<krFinish>();
    last->links = {finish->GetEntityId()};
    finish->lapLinks = {first->GetEntityId()};
    rig.PreCache(*last);
    // Linking a gate to the finish line makes that gate the race's start checkpoint. The finish
    // holds the gate's own shared path and gate index lists.
    EXPECT_EQ(finish->startCheckpoint.checkpoint, last->GetEntityId());
    EXPECT_EQ(finish->startCheckpoint.nodes, last->pathNodes);
    EXPECT_EQ(finish->startCheckpoint.gateIndex, last->gatePathIndex);
    EXPECT_EQ(rig.Records(*last).back(), "n0 0.000 [] CNE");
    // The link path leads to the lap's first gate, where the finish line says it is.
    ASSERT_EQ(last->linkPaths.size(), 1u);
    EXPECT_EQ(last->linkPaths[0].back(), rig.Node(0));
}

TEST(krRacingPath, OutsideTheRaceGameTypesOnlyTheLinkPathsAreBuilt)
{
    ForceGameType(2);
    NetRaceRig rig(Loop());
    krCheckpoint* first = rig.GateAt(0);
    TestStandIn* target = rig.Entity<TestStandIn>();
    target->at = rig.Node(3)->Position;
    // There are three link kinds: a gate, an entity that only answers where it stands (placed on
    // node 3), and an id no entity has.
    first->links = {rig.GateAt(6)->GetEntityId(), target->GetEntityId(), 0x7777};
    rig.PreCache(*first);
    EXPECT_TRUE(first->pathNodes->empty());
    EXPECT_TRUE(first->gatePathIndex->empty());
    ASSERT_EQ(first->linkPaths.size(), 3u);
    EXPECT_EQ(first->linkPaths[0].size(), 7u);
    EXPECT_EQ(first->linkPaths[1].size(), 4u);
    // An entity that does not answer leaves its entry empty.
    EXPECT_TRUE(first->linkPaths[2].empty());
}

TEST(krRacingPath, ARepeatedPreCacheBuildsAfreshAndLeavesTheHeldPathWhole)
{
    ForceGameType(1);
    NetRaceRig rig(Loop());
    krCheckpoint* first = rig.GateAt(0);
    krFinish* finish = rig.Add<krFinish>();
    finish->lapLinks = {rig.GateAt(6)->GetEntityId()};
    first->links = {finish->GetEntityId()};
    rig.PreCache(*first);
    const Lines built = rig.Records(*first);
    // The shared pointer keeps the first build's list alive, so the check below can compare it
    // after a rebuild.
    const std::shared_ptr<const krCarPath> held = first->pathNodes;
    // Again in the same frame: the marks of the first build name records of
    // lists that are gone.
    rig.PreCache(*first);
    EXPECT_EQ(rig.Records(*first), built);
    EXPECT_EQ(first->gatePathIndex->size(), 1u);
    // The rebuild makes a new list rather than editing the one still held. The finish then points
    // at the new list.
    EXPECT_NE(first->pathNodes, held);
    EXPECT_EQ(Describe(*held, *rig.net), built);
    EXPECT_EQ(finish->startCheckpoint.nodes, first->pathNodes);
}

// The growth as the recursion it stands for, each gate node grown from in
// turn, to compare with the builder's work stack.
class RecursiveGrowth
{
public:
    RecursiveGrowth(krCheckpoint& owner, krCarNet& net, int32_t frame) : owner_(owner), frame_(frame)
    {
        finder_.net = &net;
    }
    // One call per linked gate. Each gate node gets a G record costed toward the next gate's
    // nodes, and its index goes into gateIndex. Only a gate node that can reach the next gate is
    // grown from.
    void BuildPathTo(krCheckpoint& next)
    {
        for (krNetNode* gate : owner_.gateNodes)
        {
            gate->markOwner = &owner_;
            gate->markIndex = int32_t(path.size());
            gateIndex.push_back(gate->markIndex);
            const float cost = finder_.GetPathCost(next.gateNodes, gate);
            path.push_back({gate->Position, cost, {}, Flags(*gate, krCarPathNode::kGateNode)});
            if (cost < krPathFinder::kNoPath) Expand(*gate, next.gateNodes);
        }
    }

    krCarPath path;
    std::vector<int32_t> gateIndex;

private:
    static uint8_t Flags(const krNetNode& node, uint8_t extra)
    {
        // N follows the net node's Enabled flag. Every record starts choosable, and only Expand's
        // steepness test removes C.
        return uint8_t(krCarPathNode::kChoosable | (node.Enabled ? krCarPathNode::kNetFlag : 0) | extra);
    }
    // Claiming stamps owner, frame and the index the record is about to take, so it must run
    // before the push_back that adds that record.
    void Claim(krNetNode& node)
    {
        node.markOwner = &owner_;
        node.markFrame = frame_;
        node.markIndex = int32_t(path.size());
    }
    void Expand(krNetNode& from, const std::vector<krNetNode*>& goals)
    {
        // The record index is read from the node's mark, and the cost from that record. Later
        // push_backs do not change either value.
        const int32_t k = from.markIndex;
        const float costFrom = path[size_t(k)].cost;
        for (krNetNode* successor : from.Links)
        {
            // A goal node is never reused. Each time one is met it gets a fresh end record of cost
            // 0, put in front of the other successors.
            if (std::find(goals.begin(), goals.end(), successor) != goals.end())
            {
                Claim(*successor);
                path.push_back({successor->Position, 0.0f, {}, Flags(*successor, krCarPathNode::kEndNode)});
                auto& successors = path[size_t(k)].successors;
                successors.insert(successors.begin(), successor->markIndex);
            }
            else if (successor->markOwner == &owner_ && successor->markFrame == frame_)
            {
                // A node already claimed in this build and frame is linked only if its record
                // costs no more than the current one. No new record is made.
                if (!(costFrom < path[size_t(successor->markIndex)].cost))
                    InsertSuccessor(path, k, successor->markIndex);
            }
            else
            {
                const float cost = finder_.GetPathCost(goals, successor);
                // A successor that costs more than the node it is reached from is skipped. An
                // equal cost is kept, as the straight-below case shows.
                if (costFrom < cost) continue;
                Claim(*successor);
                path.push_back({successor->Position, cost, {}, Flags(*successor, 0)});
                const krVertex d = successor->Position - from.Position;
                // Rising more than its horizontal run makes a step unchoosable. For example, d =
                // (3, 5, 0) gives 25 > 9.
                if (d.y > 0.0f && d.y * d.y > d.x * d.x + d.z * d.z)
                    path.back().flags &= uint8_t(~krCarPathNode::kChoosable);
                InsertSuccessor(path, k, successor->markIndex);
                // Recursing before the next link means a successor's whole subtree is listed
                // before its siblings. The builder's work stack must give the same order.
                Expand(*successor, goals);
            }
        }
    }

    krCheckpoint& owner_;
    int32_t frame_;
    krPathFinder finder_;
};

// Nodes scattered over 600 x 600 with heights up to 30, each linked to two
// or three others nearby.
std::vector<krLevelCarNode> RandomNet(uint32_t seed, int32_t count)
{
    // A fixed seed makes each net the same on every run, which the determinism test relies on.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> across(0.0f, 600.0f), up(0.0f, 30.0f);
    std::vector<krLevelCarNode> records;
    for (int32_t i = 0; i < count; ++i)
    {
        // One draw after the other: the order of a call's arguments is the compiler's choice.
        const bool enabled = random() % 5 != 0;
        const float x = across(random), y = up(random), z = across(random);
        records.push_back(NetRecord({x, y, z}, {}, true, enabled));
    }
    for (int32_t i = 0; i < count; ++i)
    {
        std::vector<std::pair<float, int32_t>> near;
        for (int32_t j = 0; j < count; ++j)
            if (j != i)
                near.emplace_back((records[size_t(j)].position - records[size_t(i)].position).LengthSquared(),
                                  j);
        // Sorting the squared distances puts the nearest neighbours first. Each link is then drawn
        // from the six nearest.
        std::sort(near.begin(), near.end());
        const size_t links = 2 + random() % 2;
        for (size_t l = 0; l < links; ++l)
            records[size_t(i)].links.push_back(near[random() % 6].second);
    }
    return records;
}

TEST(krRacingPath, TheWorkStackGrowsThePathTheRecursionWould)
{
    ForceGameType(1);
    int32_t grown = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(seed);
        // Each seed builds a fresh net of 80 nodes. Gates 60 wide make it likely that they hold
        // several gate nodes.
        NetRaceRig rig(RandomNet(seed, 80));
        krCheckpoint* first = rig.GateAt(seed % 80, 60.0f);
        krCheckpoint* second = rig.GateAt((seed * 7 + 40) % 80, 60.0f);
        krCheckpoint* third = rig.GateAt((seed * 13 + 20) % 80, 60.0f);
        first->links = {second->GetEntityId(), third->GetEntityId()};
        // The same frame goes to the builder and to the recursion, so "claimed in this build"
        // means the same thing in both.
        const int32_t frame = krEngine::Global().GetFrameCounter();
        krRacingPathBuilder(*first, *rig.net, frame).Build();
        const Lines built = rig.Records(*first);
        grown += int32_t(built.size());

        // Clearing the owners lets the recursion start from unmarked nodes instead of seeing the
        // builder's claims.
        for (uint32_t i = 0; i < rig.net->Nodes.GetCount(); ++i)
            rig.net->Nodes[i].markOwner = nullptr;
        RecursiveGrowth recursion(*first, *rig.net, frame);
        recursion.BuildPathTo(*second);
        recursion.BuildPathTo(*third);
        EXPECT_EQ(Describe(recursion.path, *rig.net), built);
        // The gate records' indices must match too, not just the records.
        EXPECT_EQ(recursion.gateIndex, *first->gatePathIndex);
    }
    // The nets grow paths worth comparing.
    EXPECT_GT(grown, 200);
}

TEST(krRacingPath, TheSameCourseBuiltTwiceGivesTheSameRecords)
{
    ForceGameType(1);
    Lines built[2];
    for (Lines& records : built)
    {
        NetRaceRig rig(RandomNet(99, 80));
        krCheckpoint* first = rig.GateAt(3, 60.0f);
        first->links = {rig.GateAt(50, 60.0f)->GetEntityId()};
        rig.PreCache(*first);
        records = rig.Records(*first);
    }
    // Two separate rigs over equal nets must describe identical paths. The records therefore
    // depend only on the net and the gates.
    EXPECT_EQ(built[0], built[1]);
    EXPECT_GT(built[0].size(), 1u);
}

TEST(krRacingPath, NetsOfAnyShapeGiveAPathAndAnEnd)
{
    ForceGameType(1);
    // Used below as a node position that is no distance from anything, so its cost comparisons are
    // all false.
    const float nan = std::nanf("");
    const struct
    {
        const char* name;
        std::vector<krLevelCarNode> records;
    } nets[] = {
        {"a node that links to itself",
         {NetRecord({0.0f, 0.0f, 0.0f}, {0, 1}), NetRecord({40.0f, 0.0f, 0.0f}, {1, 2}),
          NetRecord({100.0f, 0.0f, 0.0f}, {1})}},
        {"a node nowhere",
         {NetRecord({0.0f, 0.0f, 0.0f}, {1}), NetRecord({nan, nan, nan}, {2, 0}),
          NetRecord({100.0f, 0.0f, 0.0f}, {1})}},
        {"the gates on one node", {NetRecord({0.0f, 0.0f, 0.0f}, {0})}},
        {"no links", {NetRecord({0.0f, 0.0f, 0.0f}), NetRecord({100.0f, 0.0f, 0.0f})}},
        {"no nodes", {}},
    };
    for (const auto& net : nets)
    {
        SCOPED_TRACE(net.name);
        NetRaceRig rig(net.records);
        krCheckpoint* first = rig.GateAt(0);
        krCheckpoint* second = rig.Add<krCheckpoint>();
        second->position = {100.0f, 0.0f, 0.0f, 0.0f};
        second->size = 20.0f;
        // Linking the first gate to itself as well as to the second covers a gate whose next gate
        // is itself.
        first->links = {second->GetEntityId(), first->GetEntityId()};
        rig.PreCache(*first);
        rig.PreCache(*second);
        EXPECT_FALSE(first->gateNodes.empty());
        // For every net shape the list stays bounded, and every successor index points inside it.
        EXPECT_LE(first->pathNodes->size(), 2 * rig.net->Nodes.GetCount() + 2);
        for (const krCarPathNode& record : *first->pathNodes)
            for (const int32_t successor : record.successors)
                EXPECT_LT(size_t(successor), first->pathNodes->size());
    }
}

TEST(krRacingPath, TheDemoCourseFindsItsGateNodesOnTheDemoLevelsLoop)
{
    ForceGameType(1);
    // The demo level's AI net is built in code, and the demo course's gates are added straight to
    // the scene.
    NetRaceRig rig(levelfile::DemoLevel().aiNet);
    const int32_t first = mission::AddDemoCourse(rig.scene);
    std::vector<krCheckpoint*> gates;
    for (int32_t id = first; id < first + mission::kDemoGates; ++id)
    {
        gates.push_back(rig.Get<krCheckpoint>(id));
        // Entities added this way get no game. The rig's game is set as context, as Add would set
        // it, so pre-cache can reach the nets.
        gates.back()->context = &rig.game;
    }
    krFinish* finish = rig.Get<krFinish>(first + mission::kDemoGates);
    ASSERT_NE(finish, nullptr);
    finish->context = &rig.game;
    ConsoleCapture console;
    for (krCheckpoint* gate : gates)
        rig.PreCache(*gate);
    EXPECT_EQ(console.Count(u"AI will fail here"), 0);
    // Each gate stands on a node of the loop and holds only that node; from
    // it the path runs on round the loop into the next gate's node, the last
    // gate's into the first's, past the finish line.
    constexpr int32_t kStep = levelfile::kDemoLoopNodes / mission::kDemoGates;
    for (size_t i = 0; i < gates.size(); ++i)
    {
        SCOPED_TRACE(i);
        // Gates are spaced kStep loop nodes apart, starting three nodes past the grid side's
        // index, and wrap round the loop.
        const uint32_t node =
            uint32_t((levelfile::kDemoGridSide + 3 + kStep * int32_t(i)) % levelfile::kDemoLoopNodes);
        EXPECT_EQ(gates[i]->gateNodes, std::vector<krNetNode*>{rig.Node(node)});
    }
    // Four sides of 2 * 600 * sin(7.5 degrees) from the first gate's node on.
    EXPECT_EQ(rig.Records(*gates[0]), (Lines{"n21 626.526 [1] CNG", "n22 469.894 [2] CN",
                                             "n23 313.263 [3] CN", "n0 156.631 [4] CN", "n1 0.000 [] CNE"}));
    // The last gate links to the finish line, so it becomes the start checkpoint, as a gate linked
    // to the finish does.
    EXPECT_EQ(finish->startCheckpoint.checkpoint, gates.back()->GetEntityId());
}

} // namespace
