// A whole race on the writer's course: cars placed from gate to gate, the HUD
// script hearing each pass and lap and ending the race at the second lap.
#include "engine/core/config/krVariables.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/ai/krHumanDriver.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/base/krScriptGame.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/modes/krRaceTestRig.h"
#include "tools/mission/RaceMission.h"

#include <gtest/gtest.h>

namespace
{

// A pose 500 units along −x, away from every gate. Parking a car here between visits means only
// the gate it was just placed in can see it.
krMatrix34 Away()
{
    return krMatrix34::FromRotation(krMatrix33::Identity, {-500.0f, 0.0f, 0.0f, 0.0f});
}

TEST(krRaceCourse, TwoCarsDriveTwoLapsAndEachFinishesAsItsDriverAndSlotSay)
{
    krPhysicsWorld world;
    RaceRig rig;
    // Entities are numbered on from the single root. Ids root + 1 to root + 3 are the three gates
    // and root + 4 is the finish.
    const std::vector<int32_t> roots = rig.Load(mission::RaceMission());
    ASSERT_EQ(roots.size(), 1u);
    std::vector<krCheckpoint*> gates;
    for (int32_t i = 1; i <= 3; ++i)
        gates.push_back(rig.Get<krCheckpoint>(roots[0] + i));
    auto* finish = rig.Get<krFinish>(roots[0] + 4);

    std::vector<TestRaceCar*> cars;
    for (int i = 0; i < 2; ++i)
    {
        TestRaceCar* car = rig.Car();
        krCarInternals::Body(*car).Create(&world);
        car->PlaceAt(Away());
        cars.push_back(car);
    }
    // The first car is the local player's, the second an opponent's.
    auto* human = rig.Entity<krHumanDriver>();
    auto* opponent = rig.Entity<krDriver>();
    cars[0]->SetDriver(human->GetEntityId());
    cars[1]->SetDriver(opponent->GetEntityId());
    const int32_t humanId = human->GetEntityId();
    krEntityCamera view{nullptr};
    // Car 0 gets a slot with a camera, marking it as the local player's. The camera's mode is
    // checked once the race is over.
    rig.game.slots = {{cars[0]->GetEntityId(), &view}};
    krVariables.Set(krString(u"ForcedGameType"), krString(u"1"), true);

    TestTargets* racers = rig.Add<TestTargets>();
    racers->ids = {cars[0]->GetEntityId(), cars[1]->GetEntityId()};
    finish->racerSources = {racers->GetEntityId()};
    BindScriptGame(rig.host.GetState(), &rig.game);
    // FinishStart collects racers from the finish's racerSources, here the TestTargets listing
    // both cars, so two racers are expected.
    rig.host.RunUtf8(0, "FinishStart()");
    ASSERT_EQ(finish->racers.size(), 2u);
    // Firing the first gate for each car starts both cars on the course before the laps are
    // driven.
    for (TestRaceCar* car : cars)
        rig.Fire(*gates[0], car->GetEntityId());

    // There are 2 laps × 3 gates × 2 cars = 12 visits. Each car is placed in a gate's pose, every
    // gate is updated so that any of them may see it, and the car is moved away again.
    for (int lap = 0; lap < 2; ++lap)
        for (krCheckpoint* gate : gates)
            for (TestRaceCar* car : cars)
            {
                car->PlaceAt(krMatrix34::FromRotation(gate->rotation.ToMatrix(), gate->position));
                for (krCheckpoint* each : gates)
                    rig.Update(*each);
                car->PlaceAt(Away());
            }

    // Every visit should be heard as a checkpoint. A visit to the third gate also adds a lap line
    // carrying the lap number, so each car gives 6 checkpoint lines and 2 lap lines, in visit
    // order.
    std::vector<std::string> expected;
    for (int lap = 1; lap <= 2; ++lap)
    {
        for (int gate = 0; gate < 3; ++gate)
            for (TestRaceCar* car : cars)
            {
                const std::string id = std::to_string(car->GetEntityId());
                expected.push_back("Checkpoint " + id);
                if (gate == 2) expected.push_back("Lap " + id + " " + std::to_string(lap));
            }
    }
    EXPECT_EQ(rig.Heard(), expected);

    for (TestRaceCar* car : cars)
    {
        EXPECT_EQ(car->Race().PassedCheckpoints(), 6 + 2) << "the second gate's alternate tells the car too";
        EXPECT_EQ(car->Race().CheckpointTargets(), std::vector<int32_t>{gates[0]->GetEntityId()});
        EXPECT_EQ(car->Race().Finished(), 1);
        EXPECT_EQ(car->Condition().Invulnerable(), 1);
        EXPECT_EQ(car->Inputs().Controls().Handbrake, 1);
        EXPECT_EQ(car->Race().LastCheckpoint().checkpoint, gates[2]->GetEntityId());
    }
    EXPECT_EQ(finish->racers[0].finished + finish->racers[1].finished, 2);
    // The finish takes the player's car from its human driver and gives it a race driver, the only
    // one in the scene. The opponent's car keeps its own driver, and the camera switches to
    // spectator mode.
    EXPECT_EQ(rig.scene.GetEntity(humanId), nullptr) << "the player's driver gave way";
    std::vector<krMessageReceiver*> raceDrivers;
    rig.scene.FindAllEntitiesOfClass(raceDrivers, krSmartRaceDriver::ClassId);
    ASSERT_EQ(raceDrivers.size(), 1u);
    EXPECT_EQ(cars[0]->Crew().DriverId(), raceDrivers[0]->GetEntityId());
    EXPECT_EQ(cars[1]->Crew().DriverId(), opponent->GetEntityId()) << "the opponent keeps its driver";
    EXPECT_EQ(view.mode, krEntityCamera::kSpectatorMode);
    // Only the first gate, reopened by the lap links, may still hold active cars.
    for (krCheckpoint* gate : gates)
        EXPECT_TRUE(gate->activeCars.empty() || gate == gates[0]);
    EXPECT_EQ(gates[0]->activeCars.size(), 2u) << "the lap links opened the first gate again";
}

} // namespace
