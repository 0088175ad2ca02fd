/*
 * Tests the finish line across a race. Start gathers racers from source nodes and sets them on the
 * start checkpoint. Each lap message asks the HUD script and fires the lap links, a finishing lap
 * hands the car over, and the finish's own links fire once the whole field is done. FinishRig
 * wires a finish to one target node as racer source and one relay as lap link, and Lap sends the
 * finish a trigger naming the car. Further tests cover wrecks, a failing HUD script, the driver
 * handover under "ForcedGameType", the pose query and the FinishStart script call.
 */
#include "game/modes/krFinish.h"

#include "engine/core/config/krVariables.h"
#include "game/ai/krHumanDriver.h"
#include "game/ai/krSmartRaceDriver.h"
#include "game/base/krScriptGame.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/modes/krRaceTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

namespace
{

// A finish line whose racers come from one target node; its lap links lead to
// a relay.
struct FinishRig : RaceRig
{
    // The rig starts with exactly one racer source and one lap link, and tests overwrite these
    // vectors when they need more.
    FinishRig()
    {
        finish = Add<krFinish>();
        sources = Add<TestTargets>();
        lapStart = Add<TestRelay>();
        finish->racerSources = {sources->GetEntityId()};
        finish->lapLinks = {lapStart->GetEntityId()};
    }
    // The finish reads the instigator id as the car that passed the line.
    void Lap(const krMessageReceiver& car) { Fire(*finish, car.GetEntityId()); }

    krFinish* finish;
    TestTargets* sources;
    TestRelay* lapStart;
};

// The sources include an id naming no entity and a car named by two sources. The racers follow the
// source list, then each source's id list.
TEST(krFinish, TheStartTakesEachSourcesCarsOnceAndSetsThemOnTheStartPath)
{
    FinishRig rig;
    TestRaceCar* a = rig.Car();
    TestRaceCar* b = rig.Car();
    TestTargets* more = rig.Add<TestTargets>();
    rig.sources->ids = {a->GetEntityId(), b->GetEntityId()};
    // 0x7FFF0000 names nothing in the scene, yet it still becomes a racer.
    more->ids = {b->GetEntityId(), 0x7FFF0000};
    rig.finish->racerSources = {rig.sources->GetEntityId(), 0x7FFF0001, more->GetEntityId()};
    krCheckpoint* start = rig.Gate();
    rig.finish->startCheckpoint = start->GetPath();
    // Both fields are preset so the test can show that Start zeroes the time but keeps the decided
    // flag.
    rig.finish->raceTime = 5.0f;
    rig.finish->raceDecided = 1;

    rig.finish->Start();
    ASSERT_EQ(rig.finish->racers.size(), 3u) << "a car named twice races once";
    EXPECT_EQ(rig.finish->racers[0].car, a->GetEntityId());
    EXPECT_EQ(rig.finish->racers[1].car, b->GetEntityId());
    EXPECT_EQ(rig.finish->racers[2].car, 0x7FFF0000) << "a racer without a car";
    // The start path is checked two ways: a's last checkpoint has the gate's id, and b's has the
    // gate's path nodes.
    EXPECT_EQ(a->Race().LastCheckpoint().checkpoint, start->GetEntityId());
    EXPECT_EQ(b->Race().LastCheckpoint().nodes, start->pathNodes);
    EXPECT_EQ(rig.finish->started, 1);
    EXPECT_EQ(rig.finish->raceTime, 0.0f);
    EXPECT_EQ(rig.finish->raceDecided, 1) << "a decided race stays decided";

    uint8_t unused = 0;
    // After the reset the racer list is empty but started stays 1; the test leaves the message's
    // byte unused.
    krSendMessage<krTriggerReset>(*rig.finish, unused);
    EXPECT_TRUE(rig.finish->racers.empty());
    EXPECT_EQ(rig.finish->started, 1);
}

TEST(krFinish, EachLapAsksTheHUDAndFiresTheLapLinksAndTheSecondFinishesTheCar)
{
    FinishRig rig;
    TestRaceCar* car = rig.Car();
    TestRaceCar* wreck = rig.Car();
    TestRaceCar* outsider = rig.Car();
    // A health of 0 makes this car a wreck, and the outsider is named by no source.
    krCarInternals::Condition(*wreck).health = 0.0f;
    rig.sources->ids = {car->GetEntityId(), wreck->GetEntityId()};
    rig.finish->Start();

    rig.Lap(*car);
    EXPECT_EQ(rig.lapStart->heard, std::vector<int32_t>{car->GetEntityId()});
    EXPECT_EQ(car->Race().Finished(), 0);
    rig.Lap(*wreck);
    rig.Lap(*outsider);
    EXPECT_EQ(rig.lapStart->heard.size(), 1u) << "a wreck and a car outside the race count nothing";
    // Throttle and boost are set before the finishing lap so the test can see the finish override
    // them.
    krCarInternals::Inputs(*car).controls.Throttle = 1.0f;
    krCarInternals::Inputs(*car).controls.Boost = 1;
    rig.Lap(*car);
    const std::string id = std::to_string(car->GetEntityId());
    // Heard keeps one entry per HUD lap call, holding the car id and the lap number, so these two
    // entries are laps 1 and 2.
    EXPECT_EQ(rig.Heard(), (std::vector<std::string>{"Lap " + id + " 1", "Lap " + id + " 2"}));
    EXPECT_EQ(rig.lapStart->heard.size(), 2u) << "a finishing lap fires the links too";
    EXPECT_EQ(rig.finish->racers[0].finished, 1);
    EXPECT_EQ(rig.finish->raceDecided, 1);
    EXPECT_EQ(car->Race().Finished(), 1);
    // From here the finished car is parked: it takes no damage, has the handbrake on and full
    // brake, and has no throttle and no boost.
    EXPECT_EQ(car->Condition().Invulnerable(), 1) << "no more damage";
    EXPECT_EQ(car->Inputs().Controls().Handbrake, 1);
    EXPECT_EQ(car->Inputs().Controls().Brake, 1.0f);
    EXPECT_EQ(car->Inputs().Controls().Throttle, 0.0f);
    EXPECT_EQ(car->Inputs().Controls().Boost, 0);

    rig.Lap(*car);
    EXPECT_EQ(rig.Heard().size(), 3u) << "a finished car is asked again at its next pass";
}

TEST(krFinish, TheRaceEndsOnceTheWholeFieldHasFinishedAtOnceForAFieldWithoutCars)
{
    FinishRig rig;
    TestRelay* end = rig.Add<TestRelay>();
    rig.finish->links = {end->GetEntityId()};
    // No source names a car (none could be built): over at the start.
    rig.finish->Start();
    EXPECT_EQ(end->heard.size(), 1u);
    EXPECT_EQ(rig.finish->raceDecided, 1);

    // Two cars: the links fire once, when the second has finished.
    TestRaceCar* a = rig.Car();
    TestRaceCar* b = rig.Car();
    rig.sources->ids = {a->GetEntityId(), b->GetEntityId()};
    rig.finish->Start();
    // Trace: a finishes on its second pass and b on its second, which completes the field, so the
    // end count goes from 1 to 2. The last pass by a adds nothing.
    for (const TestRaceCar* car : {a, a, b, b, a})
        rig.Lap(*car);
    EXPECT_EQ(end->heard.size(), 2u);
    EXPECT_EQ(rig.finish->racers[1].finished, 1);
}

// A car wrecked for good is never put back and counts no lap: it does not keep
// the others' race from ending, whether it is wrecked before or after they finish.
TEST(krFinish, ACarWreckedForGoodNoLongerHoldsTheFinishBack)
{
    for (const bool wreckFirst : {true, false})
    {
        SCOPED_TRACE(wreckFirst ? "wrecked before the other finishes" : "wrecked after");
        FinishRig rig;
        TestRelay* end = rig.Add<TestRelay>();
        rig.finish->links = {end->GetEntityId()};
        TestRaceCar* a = rig.Car();
        TestRaceCar* b = rig.Car();
        rig.sources->ids = {a->GetEntityId(), b->GetEntityId()};
        rig.finish->Start();
        if (wreckFirst) krCarInternals::Condition(*b).health = 0.0f;
        rig.Lap(*a);
        rig.Lap(*a);
        // With b wrecked first, a's finish leaves no live racer unfinished, so the end fires by
        // this update. Otherwise it waits for b.
        rig.Update(*rig.finish);
        EXPECT_EQ(end->heard.size(), wreckFirst ? 1u : 0u);
        krCarInternals::Condition(*b).health = 0.0f;
        rig.Update(*rig.finish);
        // Two updates after the wreck show that the end fires once, not on every update.
        rig.Update(*rig.finish);
        EXPECT_EQ(end->heard.size(), 1u) << "the race ends once";
        EXPECT_EQ(rig.finish->racers[1].finished, 0);
    }
}

TEST(krFinish, AFailingHUDScriptCountsTheLapWithoutFinishingAndLeavesTheStackAlone)
{
    FinishRig rig;
    TestRaceCar* car = rig.Car();
    rig.sources->ids = {car->GetEntityId()};
    rig.finish->Start();
    rig.host.RunUtf8(0, "function HUD_Lap(car) error('no laps here') end");
    lua_State* state = rig.host.GetState();
    // The stack top is recorded so that any value a failing call leaves behind would show as
    // growth after 100 laps.
    const int top = lua_gettop(state);
    ConsoleCapture console;
    for (int i = 0; i < 100; ++i)
        rig.Lap(*car);
    EXPECT_EQ(lua_gettop(state), top);
    EXPECT_EQ(console.Count(u"no laps here"), 100);
    // Every failing call still fires the lap links, but the car never finishes.
    EXPECT_EQ(rig.lapStart->heard.size(), 100u);
    EXPECT_EQ(car->Race().Finished(), 0);
    // With HUD_Lap gone, a lap still fires the links.
    rig.host.RunUtf8(0, "HUD_Lap = nil");
    rig.Lap(*car);
    EXPECT_EQ(rig.lapStart->heard.size(), 101u);
}

// None leaves the car without a driver, Human uses krHumanDriver, and Other uses a plain krDriver.
enum class Driver
{
    None,
    Human,
    Other,
};

TEST(krFinish, AFinishedCarsDriverFollowsTheForcedGameTypeAndOnlyLocalSlotsWatch)
{
    struct Case
    {
        const char16_t* gameType;
        Driver driver;
        bool driverReleased;
        bool raceDriver;
    } cases[] = {
        {u"1", Driver::Human, true, true},
        {u"8", Driver::Human, true, false},
        {u"1", Driver::Other, false, false},
        {u"8", Driver::Other, true, false},
        // Without a driver the type is not even read.
        {u"6", Driver::None, false, false},
    };
    for (const Case& c : cases)
    {
        FinishRig rig;
        // With this global set, the single Lap call below is expected to finish the car in every
        // case.
        rig.host.RunUtf8(0, "finishLap = 1");
        // "ForcedGameType" decides, and becomes the game's type.
        rig.game.options.gameType = 3;
        krVariables.Set(krString(u"ForcedGameType"), krString(c.gameType), true);
        TestRaceCar* car = rig.Car();
        TestRaceCar* other = rig.Car();
        krEntityCamera mine{nullptr}, theirs{nullptr};
        // Only the car's own slot should switch its camera to spectator; the slot for id
        // 0x7FFF0000 keeps mode 0.
        rig.game.slots = {{car->GetEntityId(), &mine}, {0x7FFF0000, &theirs}};
        rig.sources->ids = {car->GetEntityId(), other->GetEntityId()};
        krDriver* driver = nullptr;
        if (c.driver == Driver::Human) driver = rig.Entity<krHumanDriver>();
        if (c.driver == Driver::Other) driver = rig.Entity<krDriver>();
        const int32_t driverId = driver ? driver->GetEntityId() : 0;
        car->SetDriver(driverId);
        rig.finish->Start();
        rig.Lap(*car);
        const std::string label =
            std::to_string(rig.game.options.gameType) + " " + std::to_string(int(c.driver));
        if (driver)
        {
            // The digit's code minus u'0' gives the forced type, for example u"8" gives 8.
            EXPECT_EQ(rig.game.options.gameType, krString(c.gameType).View()[0] - u'0') << label;
            EXPECT_EQ(rig.scene.GetEntity(driverId) == nullptr, c.driverReleased) << label;
        }
        std::vector<krMessageReceiver*> raceDrivers;
        rig.scene.FindAllEntitiesOfClass(raceDrivers, krSmartRaceDriver::ClassId);
        // A race driver is made only for a human driver under type "1".
        ASSERT_EQ(raceDrivers.size(), c.raceDriver ? 1u : 0u) << label;
        if (c.raceDriver)
        {
            auto* ai = static_cast<krSmartRaceDriver*>(raceDrivers[0]);
            EXPECT_EQ(ai->carId, car->GetEntityId());
            EXPECT_EQ(ai->enabled, 1);
            // The new race driver is enabled and takes the car's driver seat.
            EXPECT_EQ(car->Crew().DriverId(), ai->GetEntityId());
        }
        EXPECT_EQ(mine.mode, krEntityCamera::kSpectatorMode) << label;
        EXPECT_EQ(theirs.mode, 0) << label;
    }
}

// A lap link wrecks the car while its lap is handled, so the human driver is removed but no race
// driver replaces it.
TEST(krFinish, AHumanCarWreckedWhileItsLapCountsGetsNoRaceDriver)
{
    FinishRig rig;
    rig.host.RunUtf8(0, "finishLap = 1");
    krVariables.Set(krString(u"ForcedGameType"), krString(u"1"), true);
    TestRaceCar* car = rig.Car();
    car->SetDriver(rig.Entity<krHumanDriver>()->GetEntityId());
    rig.sources->ids = {car->GetEntityId()};
    rig.finish->Start();
    // A lap link wrecks the car.
    class Wrecker : public TestRelay
    {
    public:
        void OnTriggerMessage(const int32_t& instigator) override
        {
            // Only an instigator that is a krNewCar gets its health zeroed; any other id is
            // ignored.
            if (auto* wrecked = dynamic_cast<krNewCar*>(GetOwnerScene()->GetEntity(instigator)))
                krCarInternals::Condition(*wrecked).health = 0.0f;
        }
    };
    auto* wrecker = krAddToScene(rig.scene, std::make_unique<Wrecker>());
    rig.finish->lapLinks = {wrecker->GetEntityId()};
    rig.Lap(*car);
    EXPECT_EQ(rig.scene.GetEntity(car->Crew().DriverId()), nullptr);
    std::vector<krMessageReceiver*> raceDrivers;
    rig.scene.FindAllEntitiesOfClass(raceDrivers, krSmartRaceDriver::ClassId);
    EXPECT_TRUE(raceDrivers.empty());
}

TEST(krFinish, WithoutAGameAFinishedHumanCarsDriverGoesAndNoRaceDriverIsMade)
{
    FinishRig rig;
    rig.host.RunUtf8(0, "finishLap = 1");
    krVariables.Set(krString(u"ForcedGameType"), krString(u"1"), true);
    TestRaceCar* car = rig.Car();
    const int32_t driverId = rig.Entity<krHumanDriver>()->GetEntityId();
    car->SetDriver(driverId);
    rig.sources->ids = {car->GetEntityId()};
    rig.finish->Start();
    // The context is cleared after Start, so the lap is handled with no game.
    rig.finish->context = nullptr;
    rig.Lap(*car);
    EXPECT_EQ(rig.scene.GetEntity(driverId), nullptr);
    std::vector<krMessageReceiver*> raceDrivers;
    rig.scene.FindAllEntitiesOfClass(raceDrivers, krSmartRaceDriver::ClassId);
    EXPECT_TRUE(raceDrivers.empty());
}

TEST(krFinish, ItsPoseIsTheFirstLapLinksAndALoopBackToItselfEnds)
{
    FinishRig rig;
    // The relay on the first lap link has no pose, so the answer comes from the first gate, with x
    // = 1.
    krCheckpoint* first = rig.Gate({1.0f, 2.0f, 3.0f, 0.0f});
    krCheckpoint* second = rig.Gate({7.0f, 8.0f, 9.0f, 0.0f});
    rig.finish->lapLinks = {rig.lapStart->GetEntityId(), first->GetEntityId(), second->GetEntityId()};
    krOrientationData pose{};
    EXPECT_EQ(krSendMessage<krOrientation>(*rig.finish, pose), 1);
    EXPECT_EQ(pose.position.x, 1.0f);

    krFinish* looped = rig.Add<krFinish>();
    // looped lists itself and rig.finish, whose only lap link is looped, so the query must end
    // without finding a pose.
    looped->lapLinks = {looped->GetEntityId(), rig.finish->GetEntityId()};
    rig.finish->lapLinks = {looped->GetEntityId()};
    krOrientationData none{};
    none.position.x = 42.0f;
    krSendMessage<krOrientation>(*looped, none);
    EXPECT_EQ(none.position.x, 42.0f) << "no lap link with a pose: the record stays";
}

TEST(krFinish, FinishStartStartsTheGamesFirstFinishLineAndNothingWithoutAGame)
{
    FinishRig rig;
    TestRaceCar* car = rig.Car();
    rig.sources->ids = {car->GetEntityId()};
    rig.host.RunUtf8(0, "FinishStart()");
    EXPECT_EQ(rig.finish->started, 0) << "no game bound to the host";
    // FinishStart finds its finish line through a game bound to the Lua state, and BindScriptGame
    // supplies rig.game.
    BindScriptGame(rig.host.GetState(), &rig.game);
    rig.host.RunUtf8(0, "FinishStart()");
    EXPECT_EQ(rig.finish->started, 1);
    EXPECT_EQ(rig.finish->racers.size(), 1u);
}

} // namespace
