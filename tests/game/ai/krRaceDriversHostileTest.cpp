// Both race drivers against what they may meet: broken racing paths, targets
// that are no checkpoints or go away, placeholder or empty nets, and cars
// that go away, are wrecked or stay out of action. Every case ends, with
// nothing touched that is gone.
#include "engine/core/math/krRandom.h"
#include "game/ai/krNewRaceDriver.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/base/records/krGameOptions.h"
#include "game/roadnets/krCarNet.h"
#include "tests/game/ai/krAITestRig.h"
#include "tests/game/ai/krRaceTestTargets.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

// One car on a four-node net with a two-node racing path; Activate then builds both drivers, and
// Drive feeds them updates and draw passes.
struct HostileRace
{
    HostileRace()
    {
        // A fixed seed makes each case repeat the same way.
        SeedRandom(11);
        std::vector<krLevelCarNode> records;
        for (int32_t i = 0; i < 4; ++i)
            records.push_back(NetRecord({0.0f, 0.0f, -500.0f * float(i), 0.0f}, {(i + 1) % 4, (i + 3) % 4}));
        net = &rig.LoadNet(records);
        auto path = std::make_shared<krCarPath>(2);
        (*path)[0].successors = {1};
        (*path)[1].position = {0.0f, 0.0f, -500.0f, 0.0f};
        (*path)[1].successors = {0};
        // Node 0 leads to node 1 at z -500 and back again: a closed loop that stays in place until
        // a case replaces it.
        krCarInternals::Race(*rig.car).lastCheckpoint.nodes = path;
        rig.Place({0.0f, 0.0f, 10.0f, 0.0f}, krQuaternion::Identity, {0.0f, 0.0f, -50.0f, 0.0f});
    }
    // Puts a checkpoint stub with the given goal nodes into the scene and names it as a car
    // target; the scene owns it, so the pointer lasts only while the stub is there.
    CheckpointStub* Checkpoint(std::vector<krNetNode*> goals)
    {
        auto* checkpoint =
            krAddToScene(*rig.scene, std::make_unique<CheckpointStub>(krVertex{0.0f, 0.0f, -1000.0f, 0.0f},
                                                                      std::move(goals)));
        krCarInternals::Race(*rig.car).checkpointTargets.push_back(checkpoint->GetEntityId());
        return checkpoint;
    }
    void Activate()
    {
        auto madeRace = std::make_unique<krNewRaceDriver>(rig.game);
        madeRace->carId = rig.car->GetEntityId();
        race = krNewRaceDriver::Activate(std::move(madeRace), net, 0);
        // A failed ASSERT_NE returns from Activate alone, leaving the later ids at 0 while the
        // case goes on.
        ASSERT_NE(race, nullptr);
        race->Enable();
        raceId = race->GetEntityId();
        auto madeSmart = std::make_unique<krSmartRaceDriver>(rig.game);
        madeSmart->carId = rig.car->GetEntityId();
        smart = krSmartRaceDriver::Activate(std::move(madeSmart), 0);
        ASSERT_NE(smart, nullptr);
        smart->Enable();
        smartId = smart->GetEntityId();
    }
    // Both drivers, for the seconds given in tenths.
    void Drive(float seconds)
    {
        // The float sum decides the exact step count, about ten per second.
        for (float t = 0.0f; t < seconds; t += 0.1f)
        {
            krUpdateData step{{0.1f, 10.0f, 1}, 0};
            // Looked up by id, so a deleted driver is skipped rather than reached through a stale
            // pointer.
            if (krMessageReceiver* driver = rig.scene->GetEntity(raceId))
                krSendMessage<krUpdate>(*driver, step);
            if (krMessageReceiver* driver = rig.scene->GetEntity(smartId))
                krSendMessage<krUpdate>(*driver, step);
            krRenderContext render;
            render.pass = krNewRaceDriver::kDrawPass;
            // Each step also broadcasts the race driver's draw pass, so drawing runs against the
            // same broken state.
            rig.scene->Broadcast<krRender>(render);
        }
    }

    AIRig rig;
    StubGoalLookup lookup;
    krCarNet* net = nullptr;
    krNewRaceDriver* race = nullptr;
    krSmartRaceDriver* smart = nullptr;
    // Looked up each step: the drivers may go.
    int32_t raceId = 0;
    int32_t smartId = 0;
};

std::shared_ptr<krCarPath> BrokenPath(size_t count, std::vector<int32_t> successors = {})
{
    // Nodes lie 300 apart along negative z, all sharing one successor list, which is empty by
    // default.
    auto path = std::make_shared<krCarPath>(count);
    for (size_t i = 0; i < count; ++i)
    {
        (*path)[i].position = {0.0f, 0.0f, -300.0f * float(i), 0.0f};
        (*path)[i].successors = successors;
    }
    return path;
}

// Each case breaks something before the drivers start, after one second of driving, or both, and
// then drives 30 more seconds; passing means the run ended without a fault, in each of four game
// types.
TEST(RaceDriversHostile, EveryCaseEnds)
{
    const struct
    {
        const char* name;
        std::function<void(HostileRace&)> before;
        std::function<void(HostileRace&)> after;
    } cases[] = {
        {"no racing path",
         [](HostileRace& h) { krCarInternals::Race(*h.rig.car).lastCheckpoint.nodes.reset(); },
         {}},
        {"a racing path without nodes",
         [](HostileRace& h) { krCarInternals::Race(*h.rig.car).lastCheckpoint.nodes = BrokenPath(0); },
         {}},
        {"a racing path of one node",
         [](HostileRace& h) { krCarInternals::Race(*h.rig.car).lastCheckpoint.nodes = BrokenPath(1); },
         {}},
        {"no successor anywhere",
         [](HostileRace& h) { krCarInternals::Race(*h.rig.car).lastCheckpoint.nodes = BrokenPath(5); },
         {}},
        {"successors outside the path",
         [](HostileRace& h) {
             // -1 lies below the path, 3 is one past its end, and 1000000 is far beyond it.
             krCarInternals::Race(*h.rig.car).lastCheckpoint.nodes = BrokenPath(3, {-1, 3, 1000000});
         },
         {}},
        {"successors to itself",
         [](HostileRace& h) { krCarInternals::Race(*h.rig.car).lastCheckpoint.nodes = BrokenPath(1, {0}); },
         {}},
        {"the racing path replaced while driven",
         {},
         [](HostileRace& h) { krCarInternals::Race(*h.rig.car).lastCheckpoint.nodes = BrokenPath(1, {0}); }},
        {"a target that is no checkpoint",
         [](HostileRace& h)
         {
             // A scene entity built like a checkpoint but of another type, named as the car's
             // target.
             auto* lookalike = krAddToScene(
                 *h.rig.scene, std::make_unique<LookalikeStub>(krVertex{0.0f, 0.0f, -1000.0f, 0.0f},
                                                               std::vector<krNetNode*>{&h.net->Nodes[2]}));
             krCarInternals::Race(*h.rig.car).checkpointTargets.push_back(lookalike->GetEntityId());
         },
         {}},
        {"a checkpoint without goals", [](HostileRace& h) { h.Checkpoint({}); }, {}},
        {"a target gone before the plan", [](HostileRace& h) { h.Checkpoint({&h.net->Nodes[2]}); },
         [](HostileRace& h)
         { h.rig.scene->DeleteEntityById(h.rig.car->Race().CheckpointTargets()[0], true); }},
        {"a target naming the driver",
         {},
         [](HostileRace& h)
         {
             // The race driver's targets become the two drivers themselves, and a forced replan
             // makes it act on them.
             h.race->targets = {h.race->GetEntityId(), h.smart->GetEntityId()};
             h.race->replan = true;
         }},
        {"a placeholder net", [](HostileRace& h) { h.net = &h.rig.LoadNet({}); }, {}},
        {"a net without nodes",
         [](HostileRace& h)
         {
             // Replacing rig.net destroys the loaded net, so h.net and the rig's net table are
             // both moved to the new empty one.
             h.rig.net = std::make_unique<krCarNet>(krBox{}, nullptr);
             h.net = h.rig.net.get();
             h.rig.nets.CarNet = h.net;
         },
         {}},
        {"no net", [](HostileRace& h) { h.net = nullptr; }, {}},
        {"the car gone", {}, [](HostileRace& h) { h.rig.scene->DeleteEntity(h.rig.car, true); }},
        {"the car wrecked", {}, [](HostileRace& h) { krCarInternals::Condition(*h.rig.car).health = 0.0f; }},
        {"the car out of action",
         {},
         [](HostileRace& h) { krCarInternals::Condition(*h.rig.car).destroyed = 1; }},
        {"the car dead", {}, [](HostileRace& h) { krCarInternals::Condition(*h.rig.car).dead = 1; }},
        {"the drivers gone",
         {},
         [](HostileRace& h)
         {
             // Drive then finds neither id and sends nothing.
             h.rig.scene->DeleteEntity(h.race, true);
             h.rig.scene->DeleteEntity(h.smart, true);
         }},
    };
    for (const int32_t gameType :
         {krGameTypeRace, krGameTypeBattle, krGameTypeMonsterTrucks, krGameTypeStuntman})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.name << " in game type " << gameType);
            // A fresh rig for each case and game type, so no case sees another's leftovers; the
            // game type is set before the drivers exist.
            HostileRace h;
            h.rig.game.options.gameType = gameType;
            if (c.before) c.before(h);
            h.Activate();
            h.Drive(1.0f);
            if (c.after) c.after(h);
            h.Drive(30.0f);
        }
}

// The smart driver alone, on racing paths with no usable successor, must not write the car's
// controls or mark input as received, and keeps no current node.
TEST(RaceDriversHostile, APathWhereNoNodeLeadsOnLeavesTheCarsInputAlone)
{
    // The paths are empty, one node, four nodes with no successors, and two nodes whose successor
    // 5 lies outside.
    for (const auto& path : {BrokenPath(0), BrokenPath(1), BrokenPath(4), BrokenPath(2, {5})})
    {
        HostileRace h;
        krCarInternals::Race(*h.rig.car).lastCheckpoint.nodes = path;
        auto made = std::make_unique<krSmartRaceDriver>(h.rig.game);
        made->carId = h.rig.car->GetEntityId();
        h.smart = krSmartRaceDriver::Activate(std::move(made), 0);
        ASSERT_NE(h.smart, nullptr);
        h.smartId = h.smart->GetEntityId();
        // A throttle of 0.25 and no input received are the markers that must survive a second of
        // updates.
        krCarInternals::Inputs(*h.rig.car).controls.Throttle = 0.25f;
        krCarInternals::Inputs(*h.rig.car).inputReceived = 0;
        h.Drive(1.0f);
        EXPECT_EQ(h.rig.car->Inputs().Controls().Throttle, 0.25f);
        EXPECT_EQ(h.rig.car->Inputs().InputReceived(), 0);
        EXPECT_EQ(h.smart->currentNode, -1);
    }
}

// The smart driver's steering entity must be torn down exactly once, whether the scene, the
// steering or the driver goes first, or a game reset comes.
TEST(RaceDriversHostile, TheSmartDriversSteeringGoesOnceWhateverGoesFirst)
{
    const struct
    {
        const char* name;
        std::function<void(HostileRace&)> run;
    } cases[] = {
        {"the scene goes", [](HostileRace& h) { h.rig.scene.reset(); }},
        {"the steering goes first",
         [](HostileRace& h)
         {
             // Deleting the steering clears the driver's pointer to it, and driving afterwards
             // must not reach it.
             h.rig.scene->DeleteEntity(h.smart->GetSteering(), true);
             EXPECT_EQ(h.smart->GetSteering(), nullptr);
             h.Drive(1.0f);
             h.rig.scene.reset();
         }},
        {"the driver is released first",
         [](HostileRace& h)
         {
             // Saved before Destroy, since the driver is not asked again afterwards; Destroy also
             // removes the steering from the scene.
             const int32_t steering = h.smart->GetSteering()->GetEntityId();
             h.smart->Destroy();
             EXPECT_EQ(h.rig.scene->GetEntity(steering), nullptr);
             h.Drive(1.0f);
         }},
        {"a game reset",
         [](HostileRace& h)
         {
             krSignalData reset;
             // A game reset removes both drivers from the scene.
             h.rig.scene->Broadcast<krGameReset>(reset);
             EXPECT_EQ(h.rig.scene->GetEntity(h.smartId), nullptr);
             EXPECT_EQ(h.rig.scene->GetEntity(h.raceId), nullptr);
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        HostileRace h;
        h.Activate();
        // Half a second of driving, so the steering exists and has run before the teardown.
        h.Drive(0.5f);
        c.run(h);
    }
}

} // namespace
