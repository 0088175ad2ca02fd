/*
 * Tests the smart race driver on the AI rig's car. Each test activates a driver made from the
 * rig's game, sends it krUpdate messages through Step, and checks the controls it writes into the
 * car's inputs, its node pair, its recovery clocks and its steering. The fixture seeds the
 * generator and gives the car a path straight north in steps of 1000 as its last checkpoint nodes.
 * UsePath swaps that path, and OnReplan or a target or respawn message makes the driver choose its
 * pair again. Car state the driver reads is set directly through krCarInternals before a step.
 */
#include "game/ai/krSmartRaceDriver.h"

#include "engine/core/math/krRandom.h"
#include "game/ai/krSteeringBehaviours.h"
#include "tests/game/ai/krAITestRig.h"
#include "tests/game/ai/krRaceTestTargets.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{

// A racing path through the points, each record leading to the next; the
// last leads nowhere unless the path is closed.
std::shared_ptr<krCarPath> PathThrough(const std::vector<krVertex>& points, bool closed = false)
{
    // Records are made all at once for the point count. A record without successors leads nowhere,
    // and the tests below rely on the driver never taking such a record as its current node.
    auto path = std::make_shared<krCarPath>(points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        (*path)[i].position = points[i];
        // Only the last record can lack successors: it either closes back to record 0 or keeps an
        // empty list.
        if (i + 1 < points.size())
            (*path)[i].successors = {int32_t(i + 1)};
        else if (closed)
            (*path)[i].successors = {0};
    }
    return path;
}

// Members are declared in an order that matters: rig is built before made_, because the driver is
// constructed from rig.game, and driver is initialised from made_ after it.
class SmartDriverTest : public ::testing::Test
{
protected:
    SmartDriverTest()
    {
        // A fixed seed makes drawn values, such as the sign of the wobble steer, the same on every
        // run.
        SeedRandom(3);
        // The driver finds the car it drives by this entity id.
        driver->carId = rig.car->GetEntityId();
        // North (-z) in steps of 1000 from the car.
        UsePath(PathThrough({{0, 0, 0, 0}, {0, 0, -1000, 0}, {0, 0, -2000, 0}, {0, 0, -3000, 0}}));
    }
    // Activate takes the made driver out of made_. Only a driver it accepts is enabled, so each
    // test asserts the result before stepping.
    bool Activate()
    {
        activated_ = krSmartRaceDriver::Activate(std::move(made_), 0) != nullptr;
        if (activated_) driver->Enable();
        return activated_;
    }
    void UsePath(std::shared_ptr<krCarPath> path)
    {
        // The driver reads its path from the car's last checkpoint nodes. path_ holds a second
        // shared reference for the fixture's life.
        krCarInternals::Race(*rig.car).lastCheckpoint.nodes = path;
        path_ = path;
    }
    void Step(float dt = 0.0625f)
    {
        // The update carries the step length and its inverse, so 1/16 s gives 16. A sixteenth is
        // exact in binary, so times summed over steps compare exactly; for example, 64 steps make
        // exactly 4 s.
        krUpdateData step{{dt, 1.0f / dt, 1}, 0};
        krSendMessage<krUpdate>(*driver, step);
    }
    // Drives one step at the speed (along -z) with the next node turn x 36
    // degrees off straight ahead.
    const krCarControls& DriveInto(float turn, float speed)
    {
        // The second record lies 1000 ahead, turned off straight. OnReplan drops the old pair so
        // that the next step chooses from this path.
        UsePath(PathThrough({{0, 0, 0, 0}, TurnedAhead(turn, 1000.0f), {0, 0, -5000, 0}}));
        driver->OnReplan();
        // Placed 400 behind record 0, the reference point 750 ahead is z = -350. Record 0 is 350
        // from it and record 1 about 650, so the pair becomes 0 and 1.
        rig.Place({0.0f, 0.0f, 400.0f, 0.0f}, krQuaternion::Identity, {0.0f, 0.0f, -speed, 0.0f});
        Step();
        // The pair is chosen from 750 ahead: the first node; now on it.
        rig.Place({}, krQuaternion::Identity, {0.0f, 0.0f, -speed, 0.0f});
        // The controls checked are the ones from this second step, taken while standing on record
        // 0.
        Step();
        return rig.car->Inputs().Controls();
    }

    AIRig rig;

private:
    // Unless activated the driver is the test's.
    std::unique_ptr<krSmartRaceDriver> made_ = std::make_unique<krSmartRaceDriver>(rig.game);
    bool activated_ = false;
    std::shared_ptr<krCarPath> path_;

protected:
    krSmartRaceDriver* driver = made_.get();
};

TEST_F(SmartDriverTest, ActivationSeatsItWithSteeringThatSeeksAndAvoids)
{
    ASSERT_TRUE(Activate());
    EXPECT_EQ(rig.car->Crew().DriverId(), driver->GetEntityId());
    krSteeringBehaviours* steering = driver->GetSteering();
    ASSERT_NE(steering, nullptr);
    EXPECT_TRUE(steering->on[krSteeringBehaviours::Seek]);
    EXPECT_TRUE(steering->on[krSteeringBehaviours::ObstacleAvoid]);
    EXPECT_FALSE(steering->on[krSteeringBehaviours::Pursuit]);
    EXPECT_EQ(steering->weights[krSteeringBehaviours::ObstacleAvoid], 1.0f);
    EXPECT_EQ(steering->combinationMode, 1);
    // Activation leaves replan set, so the first update chooses the node pair.
    EXPECT_TRUE(driver->replan);
}

TEST_F(SmartDriverTest, WithoutANodeItLooks750UnitsAheadForTheNearestNodeThatLeadsOn)
{
    // Turned a quarter about y: ahead is -x.
    const krQuaternion quarter{0.0f, 0.70710677f, 0.0f, 0.70710677f};
    // The point lies 750 along the car's forward, its -z axis, rotated by the orientation. A
    // quarter turn about y carries -z to -x, giving (-750, 0, about 0).
    const krVertex reference = krSmartRaceDriver::ReferencePoint({}, quarter);
    EXPECT_FLOAT_EQ(reference.x, -750.0f);
    EXPECT_NEAR(reference.z, 0.0f, 1e-3f);

    ASSERT_TRUE(Activate());
    // Record 2 lies nearest the reference point but leads nowhere.
    UsePath(PathThrough({{-700, 0, 0, 0}, {-760, 0, 0, 0}, {-750, 0, 0, 0}}));
    rig.Place({}, quarter);
    Step();
    EXPECT_EQ(driver->currentNode, 1);
    EXPECT_EQ(driver->nextNode, 2);
    EXPECT_FALSE(driver->replan);
    // A re-plan chooses from the car itself.
    driver->replan = true;
    Step();
    EXPECT_EQ(driver->currentNode, 0);
    EXPECT_EQ(driver->nextNode, 1);
}

TEST_F(SmartDriverTest, FarFromTheFirstPlayerItCatchesUpAtThrottleTwo)
{
    ASSERT_TRUE(Activate());
    krNewCar* player = krAddToScene(*rig.scene, NewBareCar(rig.game));
    // The player car needs a body in the rig's world so that SetPosition below can move it.
    krCarInternals::Body(*player).Create(&rig.owner.world);
    // The only slot names this car, so it is the first player that the catch-up measures against.
    rig.game.slots = {{nullptr, player->GetEntityId(), 0, 0}};
    // With this value, 1.25 is the throttle the cases show whenever catch-up does not apply.
    krCarInternals::Crew(*rig.car).aiValues[2] = 1.25f;
    const struct
    {
        float distance;
        bool blocked;
        bool finished;
        // Catch-up needs a squared distance over 1000 and no player within reach. 40 gives 1600,
        // so throttle 2. A finished car halves its throttle: 2 becomes 1, and 1.25 becomes 0.625.
        float throttle;
    } cases[] = {
        {40.0f, false, false, 2.0f},
        // Squared distance 1000 is not more than 1000.
        {std::sqrt(1000.0f), false, false, 1.25f},
        {40.0f, true, false, 1.25f},
        // A finished car drives at half throttle.
        {40.0f, false, true, 1.0f},
        {10.0f, false, true, 0.625f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.blocked << " " << c.finished);
        krCarInternals::Fields(*rig.car).playerWithinReach = c.blocked;
        krCarInternals::Race(*rig.car).finished = c.finished;
        krCarInternals::Body(*player).SetPosition({c.distance, 0.0f, 0.0f, 0.0f});
        // The driver's car is put back at the origin each time, so only the player's distance
        // along x changes.
        rig.Place({}, krQuaternion::Identity);
        Step();
        EXPECT_FLOAT_EQ(rig.car->Inputs().Controls().Throttle, c.throttle);
        EXPECT_EQ(rig.car->Inputs().Controls().Brake, 0.0f);
    }
    // Without a player car, the normal profile.
    rig.game.slots.clear();
    // With no slots there is no player to measure against, so the plain 1.25 is used.
    krCarInternals::Race(*rig.car).finished = 0;
    Step();
    EXPECT_FLOAT_EQ(rig.car->Inputs().Controls().Throttle, 1.25f);
}

TEST_F(SmartDriverTest, AboveTheCornerLimitItEasesOffByTheTurn)
{
    ASSERT_TRUE(Activate());
    const struct
    {
        float turn;
        float throttle;
        float brake;
    } cases[] = {{0.1f, 0.6f, 0.0f}, {0.5f, 0.0f, 0.25f}, {0.0f, 1.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.turn);
        // At 400 the turn sets the controls. Turn 0.1 (3.6 degrees) leaves throttle 0.6. Turn 0.5
        // (18 degrees) cuts the throttle and brakes 0.25. A straight node keeps full throttle, and
        // the gear stays 1 in every case.
        const krCarControls& controls = DriveInto(c.turn, 400.0f);
        EXPECT_NEAR(controls.Throttle, c.throttle, 1e-4f);
        EXPECT_NEAR(controls.Brake, c.brake, 1e-4f);
        EXPECT_EQ(controls.Gear, 1);
    }
    // Below it, full throttle whatever the turn.
    EXPECT_EQ(DriveInto(0.5f, 300.0f).Throttle, 1.0f);
}

TEST_F(SmartDriverTest, ItBoostsFromTheStepAfterTheConditionsHeldFor02Seconds)
{
    ASSERT_TRUE(Activate());
    // With every wheel grounded and the car standing still, the boost conditions hold from the
    // first step.
    krCarInternals::Fields(*rig.car).allGrounded = 1;
    rig.Place({}, krQuaternion::Identity);
    // Before each step the time held: 0, 1/16, 2/16, 3/16, then 4/16 > 0.2.
    for (int32_t i = 0; i < 4; ++i)
    {
        Step();
        EXPECT_EQ(rig.car->Inputs().Controls().Boost, 0) << i;
    }
    Step();
    EXPECT_EQ(rig.car->Inputs().Controls().Boost, 1);
    // Off the ground the time starts over.
    krCarInternals::Fields(*rig.car).allGrounded = 0;
    // Leaving the ground sets boostTime back to 0 in the same step, so that step gives no boost.
    Step();
    EXPECT_EQ(rig.car->Inputs().Controls().Boost, 0);
    EXPECT_EQ(driver->boostTime, 0.0f);
}

TEST_F(SmartDriverTest, AHeavyHitAddsOneDrawnHalfSteerUntilItsTimeRunsOut)
{
    ASSERT_TRUE(Activate());
    rig.Place({}, krQuaternion::Identity);
    Step();
    // This is the steering with no hit, which the wobble is measured against.
    const float straight = rig.car->Inputs().Controls().Steering;
    // A bump time above zero counts as a heavy hit. One step draws an offset of plus or minus 0.5
    // from the seeded generator.
    krCarInternals::Fields(*rig.car).bumpTime = 1.0f;
    Step();
    const float offset = driver->wobbleSteer;
    EXPECT_TRUE(offset == 0.5f || offset == -0.5f);
    // While the bump time lasts, the same offset is added to every step's steering and is not
    // drawn again.
    for (int32_t i = 0; i < 5; ++i)
    {
        Step();
        EXPECT_EQ(driver->wobbleSteer, offset);
        EXPECT_FLOAT_EQ(rig.car->Inputs().Controls().Steering, straight + offset);
    }
    krCarInternals::Fields(*rig.car).bumpTime = 0.0f;
    // With the bump time at 0 the offset is cleared, and the steering returns to the straight
    // value.
    Step();
    EXPECT_EQ(driver->wobbleSteer, 0.0f);
    EXPECT_FLOAT_EQ(rig.car->Inputs().Controls().Steering, straight);
}

TEST_F(SmartDriverTest, AnUnchangedRecordIsNotSentAgain)
{
    ASSERT_TRUE(Activate());
    rig.Place({}, krQuaternion::Identity);
    // Cleared by hand, so that each step shows whether the driver sent a record.
    krCarInternals::Inputs(*rig.car).inputReceived = 0;
    Step();
    EXPECT_EQ(rig.car->Inputs().InputReceived(), 1);
    // The copy kept as sent matches the car's controls byte for byte.
    EXPECT_EQ(std::memcmp(&krCarInternals::Inputs(*rig.car).controls, &rig.car->NetState().SentControls(),
                          sizeof(krCarControls)),
              0);
    krCarInternals::Inputs(*rig.car).inputReceived = 0;
    // Nothing changed since the last step, so no record goes out.
    Step();
    EXPECT_EQ(rig.car->Inputs().InputReceived(), 0) << "the same record again";
    // Every unused byte of the record is 0.
    krCarControls expected{};
    expected.Throttle = rig.car->Inputs().Controls().Throttle;
    expected.Brake = rig.car->Inputs().Controls().Brake;
    expected.Steering = rig.car->Inputs().Controls().Steering;
    expected.AnalogControl[0] = expected.AnalogControl[1] = expected.AnalogControl[2] = 1;
    expected.Gear = rig.car->Inputs().Controls().Gear;
    EXPECT_EQ(std::memcmp(&krCarInternals::Inputs(*rig.car).controls, &expected, sizeof(krCarControls)), 0);
}

TEST_F(SmartDriverTest, AtTheEndOfAnOpenPathItChoosesTheNearestNodeThatLeadsOnAgain)
{
    ASSERT_TRUE(Activate());
    rig.Place({}, krQuaternion::Identity);
    // At the origin the reference point is z = -750. Record 1 at -1000 is 250 from it and record 0
    // is 750, so the pair is 1 and 2.
    Step();
    // Chosen from 750 units ahead.
    ASSERT_EQ(driver->currentNode, 1);
    // Within 50 units of each next node in turn.
    for (const float z : {-1951.0f, -2951.0f})
    {
        // Each place is 49 short of the next record, inside 50. At -1951 the pair moves to 2 and
        // 3. At -2951 record 3 is reached, but it leads nowhere, so the pair stays.
        rig.Place({0.0f, 0.0f, z, 0.0f}, krQuaternion::Identity);
        Step();
    }
    EXPECT_EQ(driver->currentNode, 2);
    EXPECT_EQ(driver->nextNode, 3);
    EXPECT_TRUE(driver->replan) << "record 3 leads nowhere";
    // From -2500 the reference point is -3250. Record 3 is nearest but leads nowhere, so record 2
    // with next 3 is chosen and replan clears.
    rig.Place({0.0f, 0.0f, -2500.0f, 0.0f}, krQuaternion::Identity);
    Step();
    EXPECT_FALSE(driver->replan);
    EXPECT_EQ(driver->currentNode, 2);
    EXPECT_EQ(driver->nextNode, 3);
}

TEST_F(SmartDriverTest, TargetMessagesAndRespawnsThrowTheNodePairAway)
{
    ASSERT_TRUE(Activate());
    Step();
    ASSERT_GE(driver->currentNode, 0);
    // krAddTarget drops both nodes and sets replan. krDelTarget and krRespawnMessage each drop the
    // current node too. A step between the messages lets the driver choose a pair again.
    krEntityIdData id{5};
    krSendMessage<krAddTarget>(*driver, id);
    EXPECT_EQ(driver->currentNode, -1);
    EXPECT_EQ(driver->nextNode, -1);
    EXPECT_TRUE(driver->replan);
    Step();
    ASSERT_GE(driver->currentNode, 0);
    krSendMessage<krDelTarget>(*driver, id);
    EXPECT_EQ(driver->currentNode, -1);
    Step();
    krRespawnMessageData place{};
    krSendMessage<krRespawnMessage>(*driver, place);
    EXPECT_EQ(driver->currentNode, -1);
}

TEST_F(SmartDriverTest, PutBackOnItsPathItDrivesOnFromWhereItStandsWithItsStuckClocksAtZero)
{
    ASSERT_TRUE(Activate());
    rig.Place({}, krQuaternion::Identity);
    Step();
    // Slow for almost the reverse's four seconds.
    driver->recovery.slowTime = 3.9f;
    driver->recovery.respawnTime = 9.9f;
    driver->recovery.offCourseTime = 3.9f;
    krRespawnMessageData place{};
    // The respawn sets the stuck clocks back. The next step counts slowTime from zero to one step,
    // 0.0625, so it does not reverse and no respawn countdown starts.
    krSendMessage<krRespawnMessage>(*driver, place);
    Step();
    // 750 units ahead would give record 1, past the segment it stands on.
    EXPECT_EQ(driver->currentNode, 0);
    EXPECT_EQ(driver->nextNode, 1);
    EXPECT_EQ(rig.car->Inputs().Controls().Gear, 1) << "no reverse from standing";
    EXPECT_EQ(rig.car->Condition().RespawnCountdown(), 0.0f);
    EXPECT_FLOAT_EQ(driver->recovery.slowTime, 0.0625f);
    // The next loss of its nodes looks ahead again.
    driver->OnReplan();
    Step();
    // Looking 750 ahead from the origin gives record 1.
    EXPECT_EQ(driver->currentNode, 1);
}

TEST_F(SmartDriverTest, SlowForFourSecondsItReversesAndOnAnOverdueSegmentItAsksForARespawn)
{
    ASSERT_TRUE(Activate());
    rig.Place({}, krQuaternion::Identity);
    // 4 s in 1/16 s steps are not more than 4.
    for (int32_t i = 0; i < 64; ++i)
        Step();
    // After 64 steps the car has been slow for exactly 4 s, which is not more than 4, so it is
    // still in first gear.
    EXPECT_EQ(rig.car->Inputs().Controls().Gear, 1);
    Step();
    // The 65th step makes 4.0625 s. The car reverses at full throttle, and its 1.5 s reverse clock
    // has already lost one step.
    EXPECT_EQ(rig.car->Inputs().Controls().Gear, -1);
    EXPECT_EQ(rig.car->Inputs().Controls().Throttle, 1.0f);
    EXPECT_FLOAT_EQ(driver->recovery.reverseTime, 1.5f - 0.0625f);
    // Reversing alone starts no respawn countdown.
    EXPECT_EQ(rig.car->Condition().RespawnCountdown(), 0.0f);

    // More than 4 s on one segment, then slow: a respawn at once.
    driver->OnReplan();
    // Clocks cleared and pair dropped, so the time on the segment starts over.
    driver->recovery = {};
    // Moving at 100, the car is not slow during these 66 steps (4.125 s), which takes its time on
    // the segment past 4 s.
    rig.Place({}, krQuaternion::Identity, {0.0f, 0.0f, -100.0f, 0.0f});
    for (int32_t i = 0; i < 66; ++i)
        Step();
    EXPECT_EQ(rig.car->Condition().RespawnCountdown(), 0.0f);
    rig.Place({}, krQuaternion::Identity);
    Step();
    // Stopped on the overdue segment, a single slow step starts a 5 s respawn countdown and asks
    // for a new plan.
    EXPECT_EQ(rig.car->Condition().RespawnCountdown(), 5.0f);
    EXPECT_TRUE(driver->replan);
}

TEST_F(SmartDriverTest, ShowAIPathDrawsTheSteerLineAndTheProbeInPass23)
{
    // NetVideo collects the drawn lines, which AIPathLines reads back.
    NetVideo video;
    ASSERT_TRUE(Activate());
    rig.Place({}, krQuaternion::Identity);
    Step();
    ASSERT_EQ(AIPathLines(*driver, *video.video).size(), 13u) << "the steer line and the probe's 12 edges";
    EXPECT_EQ(video.video->lines[0].colour.b, 1.0f);
    // The contact flag is set by hand. The probe's edges, which follow the steer line at index 0,
    // lose their green.
    driver->probe.contact = true;
    EXPECT_EQ(AIPathLines(*driver, *video.video)[1].colour.g, 0.0f) << "red after a contact";
}

} // namespace
