// Checkpoints on the AI's car net: their gate nodes and the racing path.
#include "game/ai/krCheckpointGoals.h"
#include "game/modes/krModeTriggerClasses.h"
#include "tests/game/modes/krRacingPathRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{

constexpr char16_t kNoClosestNode[] = u"Checkpoint has no closest node! AI will fail here";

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
    EXPECT_EQ(gate->closestGateNode, rig.Node(2));
    EXPECT_EQ(console.Count(kNoClosestNode), 0);

    // Turned a quarter about the vertical and moved: the box turns with it.
    NetRaceRig turned(
        {NetRecord({100.0f, 0.0f, 0.0f}), NetRecord({170.0f, 0.0f, 0.0f}), NetRecord({100.0f, 0.0f, 21.0f})});
    krCheckpoint* moved = turned.Add<krCheckpoint>();
    moved->position = {100.0f, 0.0f, 0.0f, 0.0f};
    moved->rotation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    moved->size = 40.0f;
    turned.PreCache(*moved);
    EXPECT_EQ(moved->gateNodes, (std::vector<krNetNode*>{turned.Node(0), turned.Node(1)}));
}

TEST(krRacingPath, OfTwoGateNodesEquallyNearTheEarlierIsTheClosest)
{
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
    EXPECT_EQ(FindCheckpointGoals(gate), &gate->gateNodes);
    EXPECT_EQ(FindCheckpointGoals(rig.Car()), nullptr);
    EXPECT_EQ(FindCheckpointGoals(nullptr), nullptr);
}

TEST(krRacingPath, AChoiceStepsBackToTheNearestChoosableSuccessor)
{
    // Record 0 leads to A (1) and B (2), both choosable, and C (3), which is not.
    krCarPath path(4);
    path[0].successors = {1, 2, 3};
    path[3].flags = krCarPathNode::kNetFlag;
    const struct
    {
        int32_t choice;
        int32_t taken;
    } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 1}, {5, 2}, {-1, 1}, {-5, 1}, {INT32_MIN, 1}, {INT32_MAX, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(krCarPath::GetNextNode(path[0], path, c.choice), &path[size_t(c.taken)]);
    }
    // Nothing choosable before the choice: the first, choosable or not.
    path[0].successors = {3, 3, 3};
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 2), &path[3]);
}

TEST(krRacingPath, ARecordThatLeadsNowhereHasNoNextNode)
{
    krCarPath path(2);
    // An end record: the car keeps its record.
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 0), nullptr);
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 7), nullptr);
    path[0].successors = {9};
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 0), nullptr);
    // A successor outside the path is passed over while stepping back.
    path[0].successors = {1, -4};
    EXPECT_EQ(krCarPath::GetNextNode(path[0], path, 1), &path[1]);
}

} // namespace
