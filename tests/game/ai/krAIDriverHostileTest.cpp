// Teardown in every order, and hostile nets and target lists: each ends, with
// no hang and no crash.
#include "game/ai/krAIDriver.h"

#include "game/ai/krSteeringBehaviours.h"
#include "game/roadnets/krCarNet.h"
#include "tests/game/ai/krAITestRig.h"
#include "tests/game/ai/krAITestTargets.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{

// Sends `count` update messages straight through HandleMessage, each 1/60 s long, passing the
// payload's byte size as the message length.
void Steps(krAIDriver& driver, int count)
{
    krUpdateData step{{1.0f / 60.0f, 60.0f, 1}, 0};
    for (int i = 0; i < count; ++i)
        driver.HandleMessage(krUpdate::ClassId, &step, int32_t(sizeof(step)), 0, 0);
}

krAIDriver* ActiveDriver(AIRig& rig, int32_t id = 0)
{
    // A 4 by 4 grid, 100 apart, is loaded only when the rig has no net yet, so a net loaded
    // beforehand is kept.
    if (!rig.net) rig.LoadNet(GridRecords(4, 4, 100.0f));
    auto made = std::make_unique<krAIDriver>(rig.game);
    made->carId = rig.car->GetEntityId();
    // Activate takes ownership; the returned pointer is only borrowed and becomes invalid once the
    // scene deletes the driver.
    krAIDriver* driver = krAIDriver::Activate(std::move(made), id, rig.game);
    EXPECT_NE(driver, nullptr);
    return driver;
}

// Each case gets a fresh AIRig and must finish, either through its own teardown or through the
// rig's destruction at the end of the loop body, without touching freed entities.
TEST(AIDriverTeardown, EveryOrderLeavesNothingDangling)
{
    struct Case
    {
        const char* name;
        std::function<void(AIRig&)> run;
    };
    for (const Case& c :
         {
             Case{"the scene goes, steering after the driver",
                  [](AIRig& rig)
                  {
                      krAIDriver* driver = ActiveDriver(rig);
                      // Id 0 leaves the driver with a lower entity id than its steering, and id
                      // 1000 gives it a higher one; between them the two scene resets cover both
                      // orders named in the cases.
                      EXPECT_LT(driver->GetEntityId(), driver->GetSteering()->GetEntityId());
                      rig.scene.reset();
                  }},
             Case{"the scene goes, steering before the driver",
                  [](AIRig& rig)
                  {
                      krAIDriver* driver = ActiveDriver(rig, 1000);
                      EXPECT_GT(driver->GetEntityId(), driver->GetSteering()->GetEntityId());
                      rig.scene.reset();
                  }},
             Case{"the driver is released first",
                  [](AIRig& rig)
                  {
                      krAIDriver* driver = ActiveDriver(rig);
                      const int32_t steering = driver->GetSteering()->GetEntityId();
                      driver->Destroy();
                      // Destroying the driver takes its steering out of the scene as well.
                      EXPECT_EQ(rig.scene->GetEntity(steering), nullptr);
                      rig.scene.reset();
                  }},
             Case{"the steering is deleted under the driver",
                  [](AIRig& rig)
                  {
                      krAIDriver* driver = ActiveDriver(rig);
                      rig.scene->DeleteEntityById(driver->GetSteering()->GetEntityId(), true);
                      // Deleting the steering clears the driver's pointer to it, and the three
                      // steps after that must run without steering.
                      EXPECT_EQ(driver->GetSteering(), nullptr);
                      Steps(*driver, 3);
                      driver->Destroy();
                  }},
             Case{"a game reset",
                  [](AIRig& rig)
                  {
                      const int32_t id = ActiveDriver(rig)->GetEntityId();
                      krSignalData reset;
                      // A game-reset broadcast alone removes the driver from the scene.
                      rig.scene->Broadcast<krGameReset>(reset);
                      EXPECT_EQ(rig.scene->GetEntity(id), nullptr);
                  }},
         })
    {
        SCOPED_TRACE(c.name);
        AIRig rig;
        c.run(rig);
    }
}

// Each case gets a fresh rig and net, a target setup and 400 steps of 1/60 s; the driver must
// still be in its scene at the end.
TEST(AIDriverHostile, NetsAndTargetListsThatCannotBeDrivenStillEnd)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<krLevelCarNode> net;
        // Sets up the targets; the driver is active.
        std::function<void(AIRig&, krAIDriver&)> targets;
    };
    auto farTarget = [](AIRig& rig, krAIDriver& driver)
    {
        auto* target = krAddToScene(*rig.scene, std::make_unique<TargetStub>(1, krVertex{5000, 0, 5000}));
        driver.targets = {target->GetEntityId()};
    };
    // Node 0 links to itself twice and to node 1, and node 1 links only to itself.
    std::vector<krLevelCarNode> selfLinked = {NetRecord({0, 0, 0}, {0, 0, 1}),
                                              NetRecord({0, 0, -800}, {1, 1})};
    // Nodes 0 and 1 link only to each other; node 2 lies under the far target and has no links.
    std::vector<krLevelCarNode> islands = {NetRecord({0, 0, 0}, {1}), NetRecord({0, 0, -100}, {0}),
                                           NetRecord({5000, 0, 5000}, {})};
    // The middle node has a NaN position and lies on the only link between the other two.
    std::vector<krLevelCarNode> notANumber = {NetRecord({0, 0, 0}, {1}), NetRecord({nan, nan, nan}, {2, 0}),
                                              NetRecord({0, 0, -900}, {1})};
    for (const Case& c :
         {
             // The empty net is loaded through LoadNet, so ActiveDriver keeps it instead of
             // loading its grid.
             Case{"placeholder nets", {}, farTarget},
             Case{"an unreachable goal", islands, farTarget},
             Case{"self-links", selfLinked, farTarget},
             Case{"NaN node positions", notANumber, farTarget},
             Case{"4,097 reachable nodes and an unreachable goal", GridRecords(65, 64, 10.0f), farTarget},
             Case{"a target deleted between steps", GridRecords(4, 4, 100.0f),
                  [](AIRig&rig, krAIDriver&driver)
                  {
                      auto* target =
                          krAddToScene(*rig.scene, std::make_unique<TargetStub>(1, krVertex{0, 0, -2000}));
                      driver.targets = {target->GetEntityId()};
                      // A zero target timer makes the first step choose this target, so the
                      // deletion falls between steps with the target already chosen.
                      driver.targetTimer = 0.0f;
                      Steps(driver, 1);
                      rig.scene->DeleteEntity(target, true);
                  }},
             Case{"a target list naming the driver itself", GridRecords(4, 4, 100.0f),
                  [](AIRig&, krAIDriver&driver) {
                      // Lists the driver's own id, 0 and a negative id.
                      driver.targets = {driver.GetEntityId(), 0, -5};
                  }},
         })
    {
        SCOPED_TRACE(c.name);
        AIRig rig;
        rig.LoadNet(c.net);
        ConsoleCapture console;
        krAIDriver* driver = ActiveDriver(rig);
        c.targets(rig, *driver);
        Steps(*driver, 400);
        // Four plans at most in 6.7 seconds, one line each.
        EXPECT_LE(console.Count(u"Reserved capacity exceeded"), 4);
        EXPECT_EQ(rig.scene->GetEntity(driver->GetEntityId()), driver);
    }
}

TEST(AIDriverHostile, AnEmptyGoalListFindsNothing)
{
    AIRig rig;
    krCarNet& net = rig.LoadNet(GridRecords(4, 4, 100.0f));
    krPathFinder finder;
    finder.net = &net;
    krNetNodeList path;
    // An empty goal list yields kNoPath from both the search and the cost query.
    EXPECT_EQ(finder.FindPath({}, &net.Nodes[0], path), krPathFinder::kNoPath);
    EXPECT_EQ(finder.GetPathCost({}, &net.Nodes[0]), krPathFinder::kNoPath);
    // DistanceToGoals reports 1e8 when there is no goal.
    EXPECT_EQ(krPathFinder::DistanceToGoals({}, net.Nodes[0]), 1e8f);
    EXPECT_EQ(finder.FindPath(&net.Nodes[3], nullptr, path), krPathFinder::kNoPath) << "no start";
}

} // namespace
