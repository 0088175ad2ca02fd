/*
 * Builds a straight road of twenty nodes and a driver for the rig's car, then checks, through
 * direct calls to DriveWithForce, SelectTarget, FollowPath and PlaceBehind or through update and
 * render messages, the controls, timers, steering switches, target choice, paths and teardown that
 * follow. The fixture owns the driver until Activate hands it to the scene; the raw `driver`
 * pointer stays usable either way because the object does not move. Tests that call DriveWithForce
 * reset switchTimer themselves, since each call leaves it counting down.
 */
#include "game/ai/krAIDriver.h"

#include "game/ai/krSteeringBehaviours.h"
#include "game/roadnets/krCarNet.h"
#include "tests/game/ai/krAITestRig.h"
#include "tests/game/ai/krAITestTargets.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

namespace
{

// Member order matters: rig comes first so that made_ can be built from rig.game, and driver last
// so that it can be read from made_.
class AIDriverTest : public ::testing::Test
{
protected:
    AIDriverTest()
    {
        // A straight road north (-z) from the car, a node every 200.
        std::vector<krLevelCarNode> records;
        for (int32_t i = 0; i < 20; ++i)
            records.push_back(NetRecord({0, 0, -200.0f * float(i)}, {i + 1 < 20 ? i + 1 : i - 1}));
        rig.LoadNet(records);
        made_->carId = rig.car->GetEntityId();
    }
    bool Activate()
    {
        // Moves made_ into the scene, so made_ is empty afterward and a second call has nothing to
        // activate.
        activated_ = krAIDriver::Activate(std::move(made_), 0, rig.game) != nullptr;
        return activated_;
    }

    // A target in the scene; the driver's list names it unless told not to.
    TargetStub* AddTarget(float priority, const krVertex& at, bool listed = true)
    {
        auto* target = krAddToScene(*rig.scene, std::make_unique<TargetStub>(priority, at));
        // An unlisted target exists in the scene but is reachable only through something else,
        // such as a node stub.
        if (listed) driver->targets.push_back(target->GetEntityId());
        return target;
    }
    void Step(float dt = 1.0f / 60.0f)
    {
        // The second field is the rate, 1/dt, matching how Steps builds its update.
        krUpdateData step{{dt, 1.0f / dt, 1}, 0};
        krSendMessage<krUpdate>(*driver, step);
    }

    // Each fixture holds its own scene, car and net, which are discarded after the test.
    AIRig rig;

private:
    // Unless activated the driver is the test's.
    std::unique_ptr<krAIDriver> made_ = std::make_unique<krAIDriver>(rig.game);
    // Records whether Activate succeeded.
    bool activated_ = false;

protected:
    // Taken from made_ at construction; it still points at the same driver after made_ is moved
    // into the scene.
    krAIDriver* driver = made_.get();
};

TEST_F(AIDriverTest, ActivationJoinsTheSceneWithSteeringThatSeeksAndAvoids)
{
    ASSERT_TRUE(Activate());
    EXPECT_EQ(driver->GetOwnerScene(), rig.scene.get());
    EXPECT_EQ(driver->carNet, rig.net.get());
    ASSERT_TRUE(driver->pathFinder);
    EXPECT_EQ(driver->pathFinder->net, rig.net.get());
    krSteeringBehaviours* steering = driver->GetSteering();
    ASSERT_NE(steering, nullptr);
    EXPECT_EQ(steering->GetOwnerScene(), rig.scene.get());
    EXPECT_TRUE(steering->on[krSteeringBehaviours::Seek]);
    EXPECT_TRUE(steering->on[krSteeringBehaviours::ObstacleAvoid]);
    EXPECT_FALSE(steering->on[krSteeringBehaviours::Pursuit]);
    EXPECT_EQ(steering->weights[krSteeringBehaviours::ObstacleAvoid], 2.5f);
    // A fresh activation is enabled, asks for a plan and starts its target timer at 3 seconds.
    EXPECT_TRUE(driver->IsEnabled());
    EXPECT_TRUE(driver->replan) << "joining the scene asks for a plan";
    EXPECT_EQ(driver->targetTimer, 3.0f);
    // The driver counts as both a krDriver and a krAIDriver, while its steering is a separate kind
    // of entity.
    EXPECT_TRUE(driver->IsKindOf(krDriver::ClassId));
    EXPECT_TRUE(driver->IsKindOf(krAIDriver::ClassId));
    EXPECT_FALSE(driver->IsKindOf(krSteeringBehaviours::ClassId));
}

// One expected outcome of DriveWithForce for a given force and forward speed.
struct DriveCase
{
    const char* name;
    krVertex force;
    float forwardSpeed;
    int32_t mode;
    float throttle, brake, steering;
    int32_t gear; // 99: the car's best gear for its speed
    // The Handbrake the driver sets when the car rolls against the chosen direction.
    uint8_t counterBrake;
};

TEST_F(AIDriverTest, TheForceBecomesIdleForwardOrReverseControls)
{
    ASSERT_TRUE(Activate());
    for (const DriveCase& c : {
             // A force of length about 7 falls short of driving and gives zero controls in mode 0.
             DriveCase{"short force: idle", {5, 0, -5}, 0, 0, 0, 0, 0, 0, 0},
             DriveCase{"ahead", {0, 0, -1200}, 0, 1, 1, 0, 0, 99, 0},
             DriveCase{"sideways reverses", {600, 0, 0}, 0, -1, 0.5f, 0, 1.0f, -1, 0},
             DriveCase{"rolling back while ahead", {0, 0, -1200}, -6, 1, 0, 1, 0, 99, 1},
             DriveCase{"fast into a sharp turn",
                       {-1000, 0, -600},
                       301,
                       1,
                       0.97182548f,
                       0.85749293f,
                       0.85749293f,
                       99,
                       0},
             DriveCase{"rolling ahead while reversing", {0, 0, 1200}, 6, -1, 0, 1, 0, -1, 1},
         })
    {
        // Zeroing the switch timer lets each case choose its mode afresh instead of keeping the
        // last case's mode.
        driver->switchTimer = 0.0f;
        krCarInternals::Fields(*rig.car).forwardSpeed = c.forwardSpeed;
        const krCarControls out = driver->DriveWithForce(c.force, *rig.car, 1.0f / 60.0f);
        EXPECT_EQ(driver->driveMode, c.mode) << c.name;
        // Lengths are fast ones: 600 reads 600.0005.
        EXPECT_NEAR(out.Throttle, c.throttle, 2e-6f) << c.name;
        EXPECT_NEAR(out.Brake, c.brake, 2e-6f) << c.name;
        EXPECT_NEAR(out.Steering, c.steering, 2e-6f) << c.name;
        EXPECT_EQ(out.Gear, c.gear == 99 ? rig.car->GetBestGear(c.forwardSpeed) : c.gear) << c.name;
        EXPECT_EQ(out.Handbrake, c.counterBrake) << c.name;
        // Each of the three analog flags is 1.
        EXPECT_EQ(out.AnalogControl[0] + out.AnalogControl[1] + out.AnalogControl[2], 3) << c.name;
        EXPECT_EQ(out.Boost, 0) << c.name;
        // Every call here leaves the switch timer at 0.2 minus the step.
        EXPECT_FLOAT_EQ(driver->switchTimer, 0.2f - 1.0f / 60.0f) << c.name;
    }
}

TEST_F(AIDriverTest, TheFullSpeedFlagNeedsMoreThanAFifthOfASecondStraightAtFullThrottle)
{
    ASSERT_TRUE(Activate());
    // The car is placed moving at 100 along -z, the direction of the straight forces.
    rig.Place({0, 0, 0}, krQuaternion::Identity, {0, 0, -100});
    const float dt = 0.125f;
    std::vector<int> flags;
    for (const krVertex& force : {krVertex{0, 0, -1200}, krVertex{0, 0, -1200}, krVertex{0, 0, -1200},
                                  krVertex{0, 0, -1200}, krVertex{600, 0, -1000}, krVertex{0, 0, -1200}})
        flags.push_back(driver->DriveWithForce(force, *rig.car, dt).Boost);
    // 0, 0.125, 0.25 (> 0.2), 0.375 before the fourth; a turn restarts the count.
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 1, 1, 0, 0}));
}

// The rig's car does not move under these controls, so the driver tries flips and then a respawn,
// which the loop detects.
TEST_F(AIDriverTest, AStuckCarFlipsAndAsksForARespawnAfterThreeSeconds)
{
    ASSERT_TRUE(Activate());
    const float dt = 1.0f / 60.0f;
    std::vector<int> flips;
    int respawnStep = -1;
    int32_t mode = 0;
    for (int step = 0; step < 600 && respawnStep < 0; ++step)
    {
        const float stuckBefore = driver->stuckTotal;
        driver->DriveWithForce({0, 0, -1200}, *rig.car, dt);
        // Ordinary switches leave the timer near 0.2, so a mode change with more than 0.9 left is
        // counted as a flip.
        if (step > 0 && driver->driveMode != mode && driver->switchTimer > 0.9f) flips.push_back(step);
        mode = driver->driveMode;
        // The loop ends on the first step where the stuck total falls, which is the respawn
        // request.
        if (driver->stuckTotal < stuckBefore) respawnStep = step;
    }
    ASSERT_FALSE(flips.empty());
    // At 1/60 s per step, step 30 is half a second of being stuck.
    EXPECT_EQ(flips.front(), 30) << "the first flip after half a second";
    EXPECT_GE(flips.size(), 2u) << "and more while the car stays";
    ASSERT_GT(respawnStep, 0) << "flips alone never reach the respawn";
    EXPECT_GT(float(respawnStep) * dt, 3.0f);
    EXPECT_LT(float(respawnStep) * dt, 3.5f);
    EXPECT_EQ(driver->driveMode, krAIDriver::Forward);
    EXPECT_TRUE(driver->replan);
    // A countdown of 5 or more shows the respawn was requested from the car, not only noted by the
    // driver.
    EXPECT_GE(rig.car->Condition().RespawnCountdown(), 5.0f) << "the car was asked";
}

TEST_F(AIDriverTest, TheRespawnAttemptAsksForTheNodeBehindTheTargetWithEveryByteSet)
{
    // The target at -1000 moving 300 a second north: a second ago at -700.
    krRespawnMessageData place = krAIDriver::PlaceBehind(*rig.net, {0, 0, -1000}, {0, 0, -300});
    // A second before, the target was at -700; the node chosen lies at -600 on the road.
    EXPECT_EQ(place.position.z, -600.0f);
    EXPECT_EQ(place.velocity.LengthSquared(), 0.0f);
    EXPECT_EQ(place.character, 0);
    // Position aside, every other field of the request is zeroed, down to the padding bytes.
    for (uint8_t byte : place.padding)
        EXPECT_EQ(byte, 0);
    // Facing from the target toward the node: the orientation's third axis.
    const krVertex z = place.orientation.ToMatrix().GetColumn(2);
    // The target at -1000 faces toward the node at -600, which is +z.
    EXPECT_NEAR(z.z, 1.0f, 1e-4f);
}

// The cases are exercised on an inactive driver added directly to the scene, so no steering or
// path planning takes part.
TEST_F(AIDriverTest, TheBestCandidateWinsByPriorityThenDistance)
{
    struct Case
    {
        const char* name;
        float firstPriority, firstDistance, secondPriority, secondDistance;
        // Index into the case's two targets, or 0 when neither should be chosen.
        int chosen; // 0 none, 1 first, 2 second
    };
    for (const Case& c :
         {Case{"equal: the nearer", 1, 100, 1, 50, 2}, Case{"equal and as near: the first", 1, 50, 1, 50, 1},
          Case{"higher beats nearer", 2, 300, 1, 50, 1}, Case{"priority 0 never", 0, 10, 0, 20, 0},
          Case{"a negative first is taken", -1, 100, 0, 10, 1},
          Case{"then a greater one", -1, 10, -0.5f, 100, 2}})
    {
        AIRig local;
        auto chooserOwned = std::make_unique<krAIDriver>(local.game);
        krAIDriver* chooser = chooserOwned.get();
        chooser->carId = local.car->GetEntityId();
        local.scene->AddEntity(std::move(chooserOwned));
        TargetStub* targets[2];
        int i = 0;
        for (const auto& [priority, distance] :
             {std::pair{c.firstPriority, c.firstDistance}, std::pair{c.secondPriority, c.secondDistance}})
        {
            targets[i++] =
                krAddToScene(*local.scene, std::make_unique<TargetStub>(priority, krVertex{distance, 0, 0}));
            chooser->targets.push_back(targets[i - 1]->GetEntityId());
        }
        // A zero target timer makes SelectTarget choose at once instead of waiting.
        chooser->targetTimer = 0.0f;
        chooser->SelectTarget(*local.car, 0.0f);
        // 0 means no target chosen.
        const int32_t expected = c.chosen == 0 ? 0 : targets[c.chosen - 1]->GetEntityId();
        EXPECT_EQ(chooser->chosenTarget, expected) << c.name;
    }
}

TEST_F(AIDriverTest, NodesStandForTheirTargetsAndPlainEntitiesForThemselves)
{
    ASSERT_TRUE(Activate());
    TargetStub* far = AddTarget(1, {0, 0, -900}, false);
    TargetStub* near = AddTarget(1, {0, 0, -800}, false);
    auto* node = krAddToScene(*rig.scene, std::make_unique<NodeStub>(
                                              std::vector<int32_t>{far->GetEntityId(), near->GetEntityId()}));
    driver->targets = {node->GetEntityId()};
    driver->targetTimer = 0.0f;
    driver->SelectTarget(*rig.car, 0.0f);
    // The node stands for its two listed targets; with equal priority the nearer one at -800 wins,
    // even though neither is on the driver's own list.
    EXPECT_EQ(driver->chosenTarget, near->GetEntityId());
    EXPECT_EQ(driver->targetPosition.z, -800.0f);
    // A successful choice restarts the target timer at 3 seconds.
    EXPECT_EQ(driver->targetTimer, 3.0f);

    node->targets.clear();
    driver->targetTimer = 0.0f;
    driver->SelectTarget(*rig.car, 0.0f);
    EXPECT_EQ(driver->chosenTarget, 0) << "a node standing for nothing";
    // A node standing for nothing leaves no target and keeps the timer at or below zero, so the
    // next step tries again.
    EXPECT_LE(driver->targetTimer, 0.0f) << "tried again next step";

    driver->targets = {far->GetEntityId()};
    // The timer is still at or below zero from the empty node, so the plain target is chosen
    // without a reset.
    driver->SelectTarget(*rig.car, 0.0f);
    EXPECT_EQ(driver->chosenTarget, far->GetEntityId());
}

TEST_F(AIDriverTest, ATargetIsVisibleOnlyWithNothingInTheWay)
{
    ASSERT_TRUE(Activate());
    TargetStub* target = AddTarget(1, {0, 20, -300});
    // The target's collision body; the wall below uses a different collision flag.
    WorldBox body(rig.owner.world, {0, 20, -300}, {5, 5, 5}, 0x200);
    target->geometry = &body.geometry;
    driver->targetTimer = 0.0f;
    driver->SelectTarget(*rig.car, 0.0f);
    EXPECT_TRUE(driver->targetVisible);
    EXPECT_TRUE(driver->respawnUsed == false) << "seen and near: no respawn attempt";

    // A thin wall at -150 stands between the car and the target.
    WorldBox wall(rig.owner.world, {0, 20, -150}, {50, 50, 2}, 0x1);
    driver->targetTimer = 0.0f;
    driver->SelectTarget(*rig.car, 0.0f);
    EXPECT_FALSE(driver->targetVisible);
    // A hidden target spends the single respawn attempt.
    EXPECT_TRUE(driver->respawnUsed) << "hidden: the one respawn attempt is spent";
}

TEST_F(AIDriverTest, PursuitNearbyAndPathFollowingBeyondReplanningWhenPursuitEnds)
{
    ASSERT_TRUE(Activate());
    // The car stays where it is: its one respawn behind an unseen target is spent.
    driver->respawnUsed = true;
    TargetStub* target = AddTarget(1, {0, 0, -400});
    driver->targetTimer = 0.0f;
    // A target at 400 is within pursuit range, and pursuit replaces seeking and obstacle
    // avoidance.
    Step();
    krSteeringBehaviours* steering = driver->GetSteering();
    EXPECT_TRUE(steering->on[krSteeringBehaviours::Pursuit]);
    EXPECT_FALSE(steering->on[krSteeringBehaviours::Seek]);
    EXPECT_FALSE(steering->on[krSteeringBehaviours::ObstacleAvoid]);
    EXPECT_EQ(steering->evaderPosition.z, -400.0f);
    EXPECT_EQ(driver->replanTimer, 0.0f);
    // While pursuing, both the replan timer and the target timer stay at zero.
    EXPECT_EQ(driver->targetTimer, 0.0f);

    // Gone beyond 500: the step that leaves pursuit seeks, the next one plans.
    target->position = {0, 0, -3000};
    Step();
    EXPECT_TRUE(steering->on[krSteeringBehaviours::Seek]);
    EXPECT_TRUE(steering->on[krSteeringBehaviours::ObstacleAvoid]);
    EXPECT_FALSE(steering->on[krSteeringBehaviours::Pursuit]);
    // The path is cleared so that the next step's plan is the only thing that can fill it.
    driver->path.clear();
    Step();
    // From node 0 to the node at -3000 is 16 nodes, 200 apart.
    ASSERT_EQ(driver->path.size(), 16u);
    EXPECT_EQ(driver->path.front(), &rig.net->Nodes[0]);
    EXPECT_EQ(driver->path.back()->Position.z, -3000.0f);
    EXPECT_EQ(driver->replanTimer, 3.0f);
    EXPECT_EQ(driver->waypoint.z, -200.0f);
    // The seek target was set from the waypoint before this step's plan, and here it matches the
    // waypoint at node 1.
    EXPECT_EQ(steering->seekTarget.z, -200.0f) << "set before this step's plan";
}

TEST_F(AIDriverTest, ItsControlsReachTheCarThroughTheCarsOneEntry)
{
    ASSERT_TRUE(Activate());
    AddTarget(1, {0, 0, -3000});
    // Zeroing the car's input counter shows that a single step delivers the controls exactly once.
    krCarInternals::Inputs(*rig.car).inputReceived = 0;
    Step();
    EXPECT_EQ(rig.car->Inputs().InputReceived(), 1);
}

TEST_F(AIDriverTest, WaypointsAdvanceWithinThreeHundredAndAOneNodePathLeavesTheWaypoint)
{
    ASSERT_TRUE(Activate());
    driver->path = {&rig.net->Nodes[0], &rig.net->Nodes[1], &rig.net->Nodes[2]};
    driver->pathIndex = 1;
    driver->replan = false;
    rig.Place({0, 0, -150});
    // Node 1 at -200 is within 300 of the car at -150, so the index moves on to node 2.
    driver->FollowPath(*rig.car, 0.0f);
    EXPECT_EQ(driver->pathIndex, 2) << "node 1 within 300 and node 2 near enough";
    driver->FollowPath(*rig.car, 0.0f);
    // The index stays on the last node instead of running past the end.
    EXPECT_EQ(driver->pathIndex, 2) << "the last node keeps the index";

    driver->route = {&rig.net->Nodes[5]};
    driver->waypoint = {1, 2, 3, 0};
    driver->replan = true;
    driver->replanTimer = 0.0f;
    // The route's only node, node 5 at -1000, is 100 from the car, within 350, so the route
    // becomes the path.
    rig.Place({0, 0, -900});
    driver->FollowPath(*rig.car, 0.0f);
    EXPECT_EQ(driver->path, driver->route) << "the route starts within 350";
    // A one-node path leaves the waypoint as it was.
    EXPECT_EQ(driver->waypoint.z, 3.0f);
}

TEST_F(AIDriverTest, ACarThatIsGoneReleasesTheDriverAndAWreckDisablesIt)
{
    ASSERT_TRUE(Activate());
    krCarInternals::Condition(*rig.car).health = 0.0f;
    // With zero health, a step disables the driver but keeps it in the scene.
    Step();
    EXPECT_FALSE(driver->IsEnabled());
    driver->Enable();
    krCarInternals::Condition(*rig.car).health = 10.0f;
    const int32_t id = driver->GetEntityId();
    // Once the car itself is deleted, the next step removes the driver from the scene.
    rig.scene->DeleteEntity(rig.car, true);
    Step();
    EXPECT_EQ(rig.scene->GetEntity(id), nullptr);
}

TEST_F(AIDriverTest, ShowAIPathDrawsTheWaypointTheTargetAndThePath)
{
    NetVideo video;
    ASSERT_TRUE(Activate());
    driver->path = {&rig.net->Nodes[0], &rig.net->Nodes[1], &rig.net->Nodes[2]};
    krRenderContext render;
    // The lines are drawn only in this render pass, and only with ShowAIPath set to 1.
    render.pass = 5;
    krSendMessage<krRender>(*driver, render);
    EXPECT_TRUE(video.video->lines.empty());
    krVariables.Set(krString(u"ShowAIPath"), krString(u"1"));
    krSendMessage<krRender>(*driver, render);
    // Three path nodes give four lines in all: the first is blue, the second red, and the last
    // ends at node 2 at -400.
    ASSERT_EQ(video.video->lines.size(), 4u);
    EXPECT_EQ(video.video->lines[0].colour.b, 1.0f);
    EXPECT_EQ(video.video->lines[1].colour.r, 1.0f);
    EXPECT_EQ(video.video->lines[3].to.z, -400.0f);
}

} // namespace
