/*
 * Checks krNewRaceDriver on a straight net of six nodes running north along -z, using one fixture
 * that owns the driver until Activate hands it over. Tests either let activation plan from the
 * car's checkpoint targets or call Follow to set a fixed path with planning off. They then send
 * 0.25 s updates with Step and read the car's controls and the driver's public fields.
 * RaceHuntTest places the car near the first node and activates at once for hunting in the battle
 * and monster-truck types. The random generator is seeded so that random choices repeat.
 */
#include "game/ai/krNewRaceDriver.h"

#include "engine/core/math/krRandom.h"
#include "game/base/records/krGameOptions.h"
#include "game/roadnets/krCarNet.h"
#include "tests/game/ai/krAITestRig.h"
#include "tests/game/ai/krRaceTestTargets.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestOccupant.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The nodes, linked each to the next and back.
std::vector<krLevelCarNode> LineRecords(const std::vector<krVertex>& at,
                                        const std::vector<bool>& enabled = {})
{
    // Each node links first to the next node and then back to the previous one, so three nodes
    // give {1}, {2, 0} and {1}. An empty enabled list means every node is enabled.
    std::vector<krLevelCarNode> records;
    const int32_t count = int32_t(at.size());
    for (int32_t i = 0; i < count; ++i)
    {
        std::vector<int32_t> links;
        if (i + 1 < count) links.push_back(i + 1);
        if (i > 0) links.push_back(i - 1);
        records.push_back(NetRecord(at[size_t(i)], links, true, enabled.empty() || enabled[size_t(i)]));
    }
    return records;
}

// A road north (-z) from z = 1000 to z = -4000, a node every 1000.
std::vector<krVertex> NorthRoad()
{
    // Node i lies at z = 1000 - 1000 i: 1000, 0, -1000, -2000, -3000 and -4000.
    std::vector<krVertex> at;
    for (int32_t i = 0; i < 6; ++i)
        at.push_back({0.0f, 0.0f, 1000.0f - 1000.0f * float(i), 0.0f});
    return at;
}

class RaceDriverTest : public ::testing::Test
{
protected:
    RaceDriverTest()
    {
        // A fixed seed makes roaming and timing choices come out the same on every run.
        SeedRandom(5);
        net = &rig.LoadNet(LineRecords(NorthRoad()));
        // The car id must be set before activation binds the driver to the car.
        driver->carId = rig.car->GetEntityId();
    }
    bool Activate()
    {
        // made_ is moved out whatever the result. driver keeps pointing at the same object, which
        // the tests go on using after a successful activation.
        activated_ = krNewRaceDriver::Activate(std::move(made_), net, 0) != nullptr;
        return activated_;
    }
    // Activated without targets, then following these nodes of the net.
    void Follow(std::initializer_list<uint32_t> nodes)
    {
        if (!activated_)
        {
            // An ASSERT in this void helper returns only from Follow, but gtest still records the
            // failure.
            ASSERT_TRUE(Activate());
        }
        // Planning is switched off so the next Step drives the given path instead of replacing it.
        driver->freeRoam = false;
        driver->replan = false;
        driver->path.clear();
        for (const uint32_t i : nodes)
            driver->path.push_back(&net->Nodes[i]);
        // Index 0 puts the car on the segment from the first listed node to the second.
        driver->pathIndex = 0;
    }
    // A net of its own for the driver.
    void UseNet(const std::vector<krLevelCarNode>& records)
    {
        // The old net stays loaded; only the driver is pointed at the new one, and later node
        // lookups through net use it too.
        net = &rig.LoadNet(records);
        driver->net = net;
    }
    CheckpointStub* AddCheckpoint(const krVertex& at, std::initializer_list<uint32_t> goals)
    {
        // Goal nodes come from the current net, so call UseNet first if the checkpoint belongs to
        // a different net.
        std::vector<krNetNode*> nodes;
        for (const uint32_t i : goals)
            nodes.push_back(&net->Nodes[i]);
        auto* checkpoint = krAddToScene(*rig.scene, std::make_unique<CheckpointStub>(at, nodes));
        return checkpoint;
    }
    void Step(float dt = 0.25f)
    {
        // One update of dt seconds, with its rate of 1 / dt.
        krUpdateData step{{dt, 1.0f / dt, 1}, 0};
        krSendMessage<krUpdate>(*driver, step);
    }
    void SetGameType(int32_t type) { rig.game.options.gameType = type; }

    AIRig rig;
    StubGoalLookup lookup;
    krCarNet* net;

private:
    // Unless activated the driver is the test's.
    std::unique_ptr<krNewRaceDriver> made_ = std::make_unique<krNewRaceDriver>(rig.game);
    // made_ is declared before driver because members are initialised in declaration order, so
    // driver can take made_.get(). made_ itself needs rig, which is declared earlier still.
    bool activated_ = false;

protected:
    krNewRaceDriver* driver = made_.get();
};

// Activation takes the car's targets and plans to b: nodes 1 to 4, four nodes in all, since node 4
// (z -3000) is b's goal. The first Step then replans to the nearest target instead, ending at a's
// goal, node 0.
TEST_F(RaceDriverTest, ActivationTakesTheCarsTargetsAndPlansToTheOneMostNearlyAhead)
{
    // a lies behind the car and nearer than b, which lies ahead (-z).
    CheckpointStub* a = AddCheckpoint({0.0f, 0.0f, 900.0f, 0.0f}, {0});
    CheckpointStub* b = AddCheckpoint({0.0f, 0.0f, -3100.0f, 0.0f}, {4});
    krCarInternals::Race(*rig.car).checkpointTargets = {a->GetEntityId(), b->GetEntityId()};
    ASSERT_TRUE(Activate());
    EXPECT_EQ(rig.car->Crew().DriverId(), driver->GetEntityId());
    EXPECT_EQ(driver->targets, rig.car->Race().CheckpointTargets());
    EXPECT_FALSE(driver->freeRoam);
    ASSERT_EQ(driver->path.size(), 4u);
    EXPECT_EQ(driver->path.front(), &net->Nodes[1]);
    EXPECT_EQ(driver->path.back(), &net->Nodes[4]);
    EXPECT_TRUE(driver->replan) << "entering the scene asks for a plan";

    // The step plans again, to the nearest target.
    Step();
    EXPECT_FALSE(driver->replan);
    EXPECT_EQ(driver->path.back(), &net->Nodes[0]);
}

TEST_F(RaceDriverTest, WithoutTargetsItRoamsAndInTheStuntTypeItNeitherPlansNorRoams)
{
    ASSERT_TRUE(Activate());
    EXPECT_TRUE(driver->freeRoam);
    EXPECT_TRUE(driver->path.empty());

    // A second driver for the same car, activated in the stunt type, takes the car over and
    // neither plans nor roams.
    auto made = std::make_unique<krNewRaceDriver>(rig.game);
    made->carId = rig.car->GetEntityId();
    SetGameType(krGameTypeStuntman);
    krNewRaceDriver* stunt = krNewRaceDriver::Activate(std::move(made), net, 0);
    ASSERT_NE(stunt, nullptr);
    EXPECT_FALSE(stunt->freeRoam);
    EXPECT_EQ(rig.car->Crew().DriverId(), stunt->GetEntityId());
}

// In each case one Step must hand the car exactly one record, so InputReceived goes from 0 to 1.
// The braking case's path of one node has no segment to drive.
TEST_F(RaceDriverTest, EveryRecordReachesTheCarThroughItsOneEntryWhichTakesTheRespawnRequestOut)
{
    // Driving, braking on a path too short and the stunt drive each hand over.
    const struct
    {
        const char* name;
        std::initializer_list<uint32_t> path;
        int32_t gameType;
    } cases[] = {{"driving", {1, 2, 3}, krGameTypeRace},
                 {"braking", {1}, krGameTypeRace},
                 {"stunt", {1, 2, 3}, krGameTypeStuntman}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Follow(c.path);
        SetGameType(c.gameType);
        // Reset so each case counts only its own step.
        krCarInternals::Inputs(*rig.car).inputReceived = 0;
        Step();
        EXPECT_EQ(rig.car->Inputs().InputReceived(), 1);
    }

    // A record that asks for a respawn: the request is taken, the controls keep none.
    krCarControls record = RaceControls(1.0f, 0.0f, 0.0f, 1);
    record.Respawn = 1;
    krCarInternals::Condition(*rig.car).respawnRequest = 0;
    // The car takes the respawn out of the record: the request moves into its condition, and the
    // stored controls keep Respawn 0.
    rig.car->TakeControls(record);
    EXPECT_EQ(rig.car->Condition().RespawnRequest(), 1);
    EXPECT_EQ(rig.car->Inputs().Controls().Respawn, 0);
}

// The car sits halfway along the segment at z = -500, moving at 300 towards -z. At 151 units off,
// it steers halfway between its nearest segment point (z = -500) and the segment end (z = -1000),
// so to z = -750. At 149 units off it steers straight for the end node.
TEST_F(RaceDriverTest, MoreThan150UnitsOffItsSegmentTheCarSteersHalfwayBackToIt)
{
    Follow({1, 2, 3});
    // The segment runs from (0, 0, 0) to (0, 0, -1000).
    const struct
    {
        float side;
        krVertex expected;
    } cases[] = {{151.0f, {0.0f, 0.0f, -750.0f, 0.0f}}, {149.0f, {0.0f, 0.0f, -1000.0f, 0.0f}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.side);
        // Reset in each case so both cases start on the segment from node 1 to node 2.
        driver->pathIndex = 0;
        rig.Place({c.side, 0.0f, -500.0f, 0.0f}, krQuaternion::Identity, {0.0f, 0.0f, -300.0f, 0.0f});
        Step();
        EXPECT_FLOAT_EQ(driver->steerTarget.x, c.expected.x);
        EXPECT_FLOAT_EQ(driver->steerTarget.z, c.expected.z);
        EXPECT_EQ(driver->steerTarget.w, 0.0f);
    }
}

// Above the corner limit at speed 300, turn 0.5 gives brake 0.75, turn 0.2 gives neither throttle
// nor brake, and turn 0.1 gives throttle 0.2. With no node enabled, or below the limit at 200, the
// throttle is full. After a probe contact, 120 is over 104.17, so there is no throttle and the
// brake is half the turn: 0.25 for 0.5, while 2.5 / 2 = 1.25 is held at 1. Steering is the turn
// kept within -1 to 1.
TEST_F(RaceDriverTest, ThrottleAndBrakeFollowTheTurnTheLimitsAndTheProbe)
{
    const struct
    {
        float turn;
        bool enabled;
        bool contact;
        float speed;
        float throttle;
        float brake;
    } cases[] = {
        // Into a corner above the corner limit: by the turn.
        {0.2f, true, false, 300.0f, 0.0f, 0.0f},
        {0.5f, true, false, 300.0f, 0.0f, 0.75f},
        {0.1f, true, false, 300.0f, 0.2f, 0.0f},
        // Neither node enabled: full throttle.
        {0.5f, false, false, 300.0f, 1.0f, 0.0f},
        // Below the corner limit: full throttle.
        {0.5f, true, false, 200.0f, 1.0f, 0.0f},
        // After a probe contact the top limit is 104.17: no throttle, half
        // the turn as brake.
        {0.5f, true, true, 120.0f, 0.0f, 0.25f},
        {2.5f, true, true, 120.0f, 0.0f, 1.0f},
        // Its corner limit is 52.08 (the probe runs again only below 100).
        {0.1f, true, true, 100.0f, 0.2f, 0.0f},
    };
    // Activated once with no targets; each case then loads its own three-node net and follows it
    // from node 0.
    ASSERT_TRUE(Activate());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.turn << " " << c.enabled << " " << c.contact << " " << c.speed);
        // From the car at the origin, the next node lies turn x 36 degrees
        // off straight ahead.
        UseNet(LineRecords(
            {{0.0f, 0.0f, 0.0f, 0.0f}, TurnedAhead(c.turn, 1000.0f), {0.0f, 0.0f, -5000.0f, 0.0f}},
            {c.enabled, c.enabled, c.enabled}));
        Follow({0, 1, 2});
        // Set directly on the probe. At speeds of 100 or more the probe is not run again, so the
        // value holds for the step.
        driver->probe.contact = c.contact;
        // The car is at the origin with no rotation, moving at c.speed towards -z.
        rig.Place({}, krQuaternion::Identity, {0.0f, 0.0f, -c.speed, 0.0f});
        Step();
        const krCarControls& controls = rig.car->Inputs().Controls();
        EXPECT_NEAR(controls.Throttle, c.throttle, 1e-4f);
        EXPECT_NEAR(controls.Brake, c.brake, 1e-4f);
        EXPECT_NEAR(controls.Steering, std::clamp(c.turn, -1.0f, 1.0f), 1e-4f);
        EXPECT_EQ(controls.Gear, rig.car->GetBestGear(rig.car->ForwardSpeed()));
        EXPECT_EQ(controls.AnalogControl[0] + controls.AnalogControl[1] + controls.AnalogControl[2], 3);
        EXPECT_EQ(controls.Boost, 0);
    }
}

// The path is nodes 0 to 3, at z 1000, 0, -1000 and -2000. At speed 100 a node within 100 units
// counts as reached. From z 101, node 1 is 101 away and the index stays; from z 99 it moves on.
TEST_F(RaceDriverTest, ThePathIndexAdvancesWithinTheSpeedsReachAndTheLastNodeWithin50)
{
    Follow({0, 1, 2, 3});
    // Node 1 lies at z = 0: at speed 100 it is reached within 100 units.
    rig.Place({0.0f, 0.0f, 101.0f, 0.0f}, krQuaternion::Identity, {0.0f, 0.0f, -100.0f, 0.0f});
    Step();
    EXPECT_EQ(driver->pathIndex, 0);
    rig.Place({0.0f, 0.0f, 99.0f, 0.0f}, krQuaternion::Identity, {0.0f, 0.0f, -100.0f, 0.0f});
    Step();
    EXPECT_EQ(driver->pathIndex, 1);

    // The last node (z = -2000) only within 50, whatever the speed.
    driver->pathIndex = 2;
    // From z -1949 the last node is 51 away and not reached. From z -1951 it is 49 away, and the
    // index moves past the last segment to 3.
    rig.Place({0.0f, 0.0f, -1949.0f, 0.0f}, krQuaternion::Identity, {0.0f, 0.0f, -100.0f, 0.0f});
    Step();
    EXPECT_EQ(driver->pathIndex, 2);
    rig.Place({0.0f, 0.0f, -1951.0f, 0.0f}, krQuaternion::Identity, {0.0f, 0.0f, -100.0f, 0.0f});
    Step();
    EXPECT_EQ(driver->pathIndex, 3);
    // The next step goes back to the last segment.
    rig.Place({0.0f, 0.0f, -1940.0f, 0.0f}, krQuaternion::Identity, {0.0f, 0.0f, -100.0f, 0.0f});
    // At z -1940, 60 units short of the end, the step sets the index back to 2.
    Step();
    EXPECT_EQ(driver->pathIndex, 2);

    // Far behind its segment the car steps back to the one before.
    driver->pathIndex = 1;
    // z 900 is 900 units behind node 1, where segment 1 begins, so the index drops to 0.
    rig.Place({0.0f, 0.0f, 900.0f, 0.0f}, krQuaternion::Identity);
    Step();
    EXPECT_EQ(driver->pathIndex, 0);
}

// The car starts at z 900, nearest to node 0 (z 1000), and heads for node 1, node 0's only link.
// At z 99 it is within 100 of node 1 and picks among node 1's links, 2 and 0. It never goes back
// to 0, so the pick is 2.
TEST_F(RaceDriverTest, RoamingItDrivesFromNodeToARandomLinkedNodeNeverBack)
{
    ASSERT_TRUE(Activate());
    ASSERT_TRUE(driver->freeRoam);
    rig.Place({0.0f, 0.0f, 900.0f, 0.0f}, krQuaternion::Identity);
    Step();
    EXPECT_EQ(driver->currentNode, &net->Nodes[0]);
    EXPECT_EQ(driver->nextNode, &net->Nodes[1]);
    EXPECT_FALSE(driver->replan);
    // Standing still, within 100 units of the next node it moves on.
    rig.Place({0.0f, 0.0f, 99.0f, 0.0f}, krQuaternion::Identity);
    Step();
    EXPECT_EQ(driver->currentNode, &net->Nodes[1]);
    EXPECT_EQ(driver->nextNode, &net->Nodes[2]);
    EXPECT_EQ(driver->steerTarget.y, 20.0f) << "the roaming target is raised for the hunt";
    EXPECT_EQ(rig.car->Inputs().Controls().Brake, 0.0f);
    EXPECT_EQ(rig.car->Inputs().Controls().Throttle, 1.0f);
}

// Every target message sets replan. A delete switches to roaming only in Battle and Bigbattle, and
// an add only in MonsterTrucks. Race never roams, and Battle stays on its path after an add. Each
// delete also copies the game's pathRandomizer, 7, into the path finder's randomness.
TEST_F(RaceDriverTest, TargetMessagesReplanAndSwitchToRoamingByGameType)
{
    ASSERT_TRUE(Activate());
    driver->freeRoam = false;
    driver->targets = {7, 8};
    rig.game.pathRandomizer = 7;
    const struct
    {
        int32_t gameType;
        bool add;
        bool roams;
    } cases[] = {{krGameTypeRace, false, false},        {krGameTypeBattle, false, true},
                 {krGameTypeBigbattle, false, true},    {krGameTypeMonsterTrucks, false, false},
                 {krGameTypeMonsterTrucks, true, true}, {krGameTypeBattle, true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.gameType << " " << c.add);
        SetGameType(c.gameType);
        driver->freeRoam = false;
        driver->replan = false;
        driver->pathFinder.randomness = 0;
        // 9 is added twice, so ids may repeat; 99 is never in the list.
        krEntityIdData id{c.add ? 9 : 99};
        if (c.add)
            krSendMessage<krAddTarget>(*driver, id);
        else
            krSendMessage<krDelTarget>(*driver, id);
        EXPECT_TRUE(driver->replan);
        EXPECT_EQ(driver->freeRoam, c.roams);
        // Deleting an id that is not there still sets the randomness.
        EXPECT_EQ(driver->pathFinder.randomness, c.add ? 0 : 7);
    }
    // Both adds of 9 stay, and one delete of 9 removes a single copy.
    EXPECT_EQ(driver->targets, (std::vector<int32_t>{7, 8, 9, 9}));
    krEntityIdData first{9};
    krSendMessage<krDelTarget>(*driver, first);
    EXPECT_EQ(driver->targets, (std::vector<int32_t>{7, 8, 9}));
}

// The car stands still at the origin, and each Step is 0.25 s. Sixteen steps make exactly 4 s,
// which is not more than 4, so the car still drives in gear 1.
TEST_F(RaceDriverTest, FourSlowSecondsReverseAndTenAskForARespawn)
{
    Follow({1, 2, 3});
    rig.Place({0.0f, 0.0f, 0.0f, 0.0f}, krQuaternion::Identity);
    for (int32_t i = 1; i <= 16; ++i)
        Step();
    EXPECT_EQ(driver->recovery.reverseTime, 0.0f) << "4 s are not more than 4";
    EXPECT_EQ(rig.car->Inputs().Controls().Gear, 1);
    const float steering = rig.car->Inputs().Controls().Steering;
    // The reverse starts in the step that finds more than 4 s.
    Step();
    // Step 17 reaches 4.25 s. A 1.25 s reverse begins, with a replan, gear -1, full throttle, no
    // brake and the steering mirrored.
    EXPECT_EQ(driver->recovery.reverseTime, 1.25f);
    EXPECT_TRUE(driver->replan);
    EXPECT_EQ(rig.car->Inputs().Controls().Gear, -1);
    EXPECT_EQ(rig.car->Inputs().Controls().Throttle, 1.0f);
    EXPECT_EQ(rig.car->Inputs().Controls().Brake, 0.0f);
    EXPECT_EQ(rig.car->Inputs().Controls().Steering, -steering);
    // Step 18, made while reversing.
    Step();

    // Steps 19 to 40 bring the slow time to 10 s, still not more than 10. Step 41 starts the car's
    // respawn countdown at 5 s and clears the driver's own clock.
    for (int32_t i = 19; i <= 40; ++i)
        Step();
    EXPECT_EQ(rig.car->Condition().RespawnCountdown(), 0.0f);
    Step();
    EXPECT_EQ(rig.car->Condition().RespawnCountdown(), 5.0f) << "more than 10 slow seconds";
    EXPECT_EQ(driver->recovery.respawnTime, 0.0f);
}

// The respawn message cuts the path to the one node nearest the car. With no targets to plan to,
// every step keeps replan set and brakes fully. The controls are emptied before each step so the
// values checked are that step's own. The driver never falls back to roaming.
TEST_F(RaceDriverTest, AnEmptyTargetListLeavesTheReplanSetAndTheCarBraking)
{
    Follow({1, 2, 3});
    driver->replan = true;
    krRespawnMessageData place{};
    krSendMessage<krRespawnMessage>(*driver, place);
    ASSERT_EQ(driver->path.size(), 1u) << "the respawn keeps the one node nearest the car";
    for (int32_t i = 0; i < 6; ++i)
    {
        krCarInternals::Inputs(*rig.car).controls = {};
        Step();
        EXPECT_TRUE(driver->replan);
        EXPECT_EQ(rig.car->Inputs().Controls().Brake, 1.0f);
        EXPECT_EQ(rig.car->Inputs().Controls().Throttle, 0.0f);
    }
    EXPECT_FALSE(driver->freeRoam);
}

TEST_F(RaceDriverTest, APathThatFindsNothingBrakesTwiceThenRoams)
{
    // The only checkpoint has no goal nodes, so activation finds no path. Each planless step
    // brakes and counts pathIndex down, -1 and then -2, and the third step switches to roaming.
    CheckpointStub* nowhere = AddCheckpoint({0.0f, 0.0f, -3000.0f, 0.0f}, {});
    krCarInternals::Race(*rig.car).checkpointTargets = {nowhere->GetEntityId()};
    ASSERT_TRUE(Activate());
    EXPECT_TRUE(driver->path.empty());
    Step();
    EXPECT_EQ(rig.car->Inputs().Controls().Brake, 1.0f);
    EXPECT_EQ(driver->pathIndex, -1);
    Step();
    EXPECT_EQ(driver->pathIndex, -2);
    EXPECT_FALSE(driver->freeRoam);
    Step();
    EXPECT_TRUE(driver->freeRoam);
}

TEST_F(RaceDriverTest, OutOfActionItWaitsAndAfterFiveSecondsStartsFromTheNearestNode)
{
    Follow({1, 2, 3});
    // With the car destroyed, 20 steps of 0.25 s make 5 s, not more than 5, so the path stays.
    // Step 21, at 5.25 s, cuts the path to node 1, the nearest, and asks for a plan, while the
    // car's throttle keeps its earlier 0.5. Once the car is no longer destroyed, the wait clock is
    // back at 0.
    krCarInternals::Condition(*rig.car).destroyed = 1;
    krCarInternals::Inputs(*rig.car).controls.Throttle = 0.5f;
    for (int32_t i = 0; i < 20; ++i)
        Step();
    EXPECT_EQ(driver->path.size(), 3u) << "5 s are not more than 5";
    Step();
    EXPECT_EQ(driver->path, krNetNodeList{&net->Nodes[1]});
    EXPECT_TRUE(driver->replan);
    EXPECT_EQ(rig.car->Inputs().Controls().Throttle, 0.5f) << "the controls stay as they were";
    krCarInternals::Condition(*rig.car).destroyed = 0;
    Step();
    EXPECT_EQ(driver->waitTime, 0.0f);
}

TEST_F(RaceDriverTest, TheStuntDriveIsFlatOutAndThrowsTheDriverInEveryFastStep)
{
    // In the stunt type the driver drives flat out and straight, with all three analog flags
    // clear. At speed 555 no one is thrown. At 556 each step throws the seated figure once, and
    // each launch carries the seat transform (x = 7).
    SetGameType(krGameTypeStuntman);
    ASSERT_TRUE(Activate());
    krTestOccupant figure(rig.car, krString(u"Stunt"));
    figure.seatTransform.m[0][3] = 7.0f;
    rig.car->SeatOccupant(0, &figure);
    // The figure of this test never stays launched, so each fast step throws it.
    const auto launches = [&figure]
    {
        for (const krMatrix34& transform : figure.launches)
            EXPECT_EQ(transform.m[0][3], 7.0f);
        // Clearing launched lets the next fast step throw the figure again.
        figure.launched = false;
        return int32_t(figure.launches.size());
    };
    rig.Place({}, krQuaternion::Identity, {0.0f, 0.0f, -555.0f, 0.0f});
    Step();
    EXPECT_EQ(launches(), 0);
    const krCarControls& controls = rig.car->Inputs().Controls();
    EXPECT_EQ(controls.Throttle, 1.0f);
    EXPECT_EQ(controls.Steering, 0.0f);
    EXPECT_EQ(controls.AnalogControl[0] + controls.AnalogControl[1] + controls.AnalogControl[2], 0);
    rig.Place({}, krQuaternion::Identity, {0.0f, 0.0f, -556.0f, 0.0f});
    Step();
    EXPECT_EQ(launches(), 1);
    Step();
    EXPECT_EQ(launches(), 2);
    // Unseated before figure goes out of scope, since the fixture's car lives on after this body
    // ends.
    rig.car->SeatOccupant(0, nullptr);
}

TEST_F(RaceDriverTest, ItUsesTheCarsItemEveryHalfToTwoSeconds)
{
    Follow({1, 2, 3});
    // With weapon -1 no item clock starts. With weapon 0, one 0.25 s step after the clock is set
    // to between 0.5 and 2 s leaves between 0.25 and 1.75 s.
    krCarInternals::Fields(*rig.car).weapon = -1;
    driver->itemTime = -1.0f;
    Step();
    EXPECT_EQ(driver->itemTime, -1.0f) << "no item, no clock";
    krCarInternals::Fields(*rig.car).weapon = 0;
    Step();
    EXPECT_GE(driver->itemTime, 0.25f);
    EXPECT_LE(driver->itemTime, 1.75f);
}

// Hunting: roaming in the battle types, the players' cars near by are chased.
class RaceHuntTest : public RaceDriverTest
{
protected:
    RaceHuntTest()
    {
        // Placed at z 900 so roaming starts at node 0 (z 1000).
        rig.Place({0.0f, 0.0f, 900.0f, 0.0f}, krQuaternion::Identity);
        EXPECT_TRUE(Activate());
    }
    krNewCar* AddCar(const krVertex& at, const krVertex& velocity = {})
    {
        // A bare car with health 100, its body in the rig's world at the given place and velocity,
        // so the hunt and its look can find it.
        krNewCar* car = krAddToScene(*rig.scene, NewBareCar(rig.game));
        krCarInternals::Condition(*car).health = 100.0f;
        krCarInternals::Body(*car).Create(&rig.owner.world);
        krCarInternals::Body(*car).SetPosition(at);
        krCarInternals::Body(*car).SetLinearVelocity(velocity);
        return car;
    }
};

TEST_F(RaceHuntTest, InTheBattleTypesThePlayersCarsNearByAreHuntedAndLookedFor)
{
    // The player's car is 400 units to the side at z 0, moving at 100 towards -z. In both battle
    // types the driver steers at x 400, 20 units up, at z -50, which is ahead of the player along
    // its motion, and marks it seen.
    krNewCar* player = AddCar({400.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -100.0f, 0.0f});
    // One local slot with no camera, holding the player's car.
    rig.game.slots = {{nullptr, player->GetEntityId(), 0, 0}};
    for (const int32_t type : {krGameTypeBattle, krGameTypeBigbattle})
    {
        SCOPED_TRACE(type);
        SetGameType(type);
        driver->targetSeen = false;
        driver->holdTime = 0.0f;
        Step();
        EXPECT_FLOAT_EQ(driver->steerTarget.x, 400.0f);
        EXPECT_FLOAT_EQ(driver->steerTarget.y, 20.0f);
        EXPECT_FLOAT_EQ(driver->steerTarget.z, -50.0f);
        EXPECT_TRUE(driver->targetSeen);
    }
    // A wall in between: hunting holds for 10 s in Bigbattle, 1 s otherwise.
    WorldBox wall(rig.owner.world, {200.0f, 20.0f, 0.0f, 0.0f}, {5.0f, 50.0f, 500.0f, 0.0f}, 0x2);
    for (const int32_t type : {krGameTypeBattle, krGameTypeBigbattle})
    {
        SCOPED_TRACE(type);
        SetGameType(type);
        driver->targetSeen = true;
        driver->holdTime = 0.0f;
        driver->replan = false;
        // Seen at the last look: looked at again one step in 360.
        for (int32_t i = 0; i < 2000 && driver->targetSeen; ++i)
            Step(1e-3f);
        EXPECT_FALSE(driver->targetSeen);
        EXPECT_TRUE(driver->replan);
        EXPECT_EQ(driver->holdTime, type == krGameTypeBigbattle ? 10.0f : 1.0f);
    }
    // Far away or wrecked cars are not hunted; the others in a type without hunting.
    driver->holdTime = 0.0f;
    // Moved to x 3001 beside the driver's start at z 900, out of range, so the driver steers along
    // the net at x 0 again.
    krCarInternals::Body(*player).SetPosition({3001.0f, 0.0f, 900.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(driver->steerTarget.x, 0.0f);
    // The player is back near, but Race has no hunting.
    SetGameType(krGameTypeRace);
    krCarInternals::Body(*player).SetPosition({400.0f, 0.0f, 0.0f, 0.0f});
    Step();
    EXPECT_FLOAT_EQ(driver->steerTarget.x, 0.0f);
}

// The driver's own place in recordCars decides whom it hunts. At place 1, which is odd, it hunts
// the local player's car at x 300. At place 0, which is even, it hunts the cars at odd places, x
// -300 and -900, and takes the last. Missing from the list counts as place 0, which leaves x -300
// the only odd entry.
TEST_F(RaceHuntTest, MonsterTrucksHuntByTheOddnessOfTheirPlayerRecord)
{
    SetGameType(krGameTypeMonsterTrucks);
    krNewCar* player = AddCar({300.0f, 0.0f, 0.0f, 0.0f});
    krNewCar* odd1 = AddCar({-300.0f, 0.0f, 0.0f, 0.0f});
    krNewCar* even = AddCar({-600.0f, 0.0f, 0.0f, 0.0f});
    krNewCar* odd3 = AddCar({-900.0f, 0.0f, 0.0f, 0.0f});
    rig.game.slots = {{nullptr, player->GetEntityId(), 0, 0}};
    const int32_t own = rig.car->GetEntityId();
    const struct
    {
        std::vector<int32_t> records;
        float hunted;
    } cases[] = {
        // Own record odd: the local players' cars.
        {{odd1->GetEntityId(), own}, 300.0f},
        // Own record even: the odd records' cars, the last one near winning.
        {{own, odd1->GetEntityId(), even->GetEntityId(), odd3->GetEntityId()}, -900.0f},
        // Not found: as record 0.
        {{even->GetEntityId(), odd1->GetEntityId()}, -300.0f},
    };
    for (const auto& c : cases)
    {
        rig.game.recordCars = c.records;
        driver->holdTime = 0.0f;
        Step();
        EXPECT_FLOAT_EQ(driver->steerTarget.x, c.hunted);
    }
    // Health 0 makes odd3 wrecked, so the even case falls back to odd1 at x -300.
    krCarInternals::Condition(*odd3).health = 0.0f;
    rig.game.recordCars = cases[1].records;
    Step();
    EXPECT_FLOAT_EQ(driver->steerTarget.x, -300.0f) << "a wrecked car is not hunted";
}

// With the car alone at the origin the probe finds nothing: the car's own body is in the world but
// does not count. The probe box's half length is 2.5 + 75, and it reaches 150 units ahead. A box
// from z -110 to -90 is hit; one from -210 to -190 is not.
TEST_F(RaceDriverTest, TheProbeFindsWhatLiesAheadButNotTheOwnCar)
{
    ASSERT_TRUE(Activate());
    rig.Place({}, krQuaternion::Identity);
    driver->probe.Run(*rig.car);
    EXPECT_FALSE(driver->probe.contact);
    EXPECT_EQ(driver->probe.box.GetHalfExtents().z, 2.5f + 75.0f);
    WorldBox ahead(rig.owner.world, {0.0f, 0.0f, -100.0f, 0.0f}, {10.0f, 10.0f, 10.0f, 0.0f}, 0x2);
    driver->probe.Run(*rig.car);
    EXPECT_TRUE(driver->probe.contact);
    WorldBox beyond(rig.owner.world, {0.0f, 0.0f, -200.0f, 0.0f}, {10.0f, 10.0f, 10.0f, 0.0f}, 0x2);
    // The nearer box is removed so only the farther one is left.
    ahead.geometry.RemoveFromWorld(&rig.owner.world);
    driver->probe.Run(*rig.car);
    EXPECT_FALSE(driver->probe.contact) << "the box reaches 150 units ahead";
}

TEST_F(RaceDriverTest, ShowAIPathDrawsThePathAndTheSteerTargetInPass23)
{
    NetVideo video;
    Follow({1, 2, 3});
    Step();
    // After one step the pass-23 lines begin with a white one, and the third, blue, ends at the
    // steer target's z.
    const std::vector<RecordingLines::Line> lines = AIPathLines(*driver, *video.video);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].colour.r, 1.0f) << "white";
    EXPECT_EQ(lines[2].colour.r, 0.0f) << "blue";
    EXPECT_EQ(lines[2].colour.b, 1.0f);
    EXPECT_EQ(lines[2].to.z, driver->steerTarget.z);
}

} // namespace
