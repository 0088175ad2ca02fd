// Police pursuit: the attention level and its thresholds, the units the
// mission spawns and removes, the decay, the mission-failed timer driven by
// the player's speed, and the value the HUD shows.
#include "game/modes/krPoliceManager.h"
#include "engine/core/config/krVariables.h"
#include "engine/menu/krMenuFunc.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/ai/krHumanDriver.h"
#include "game/base/krScriptGame.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/modes/krRushTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

namespace
{

// The manager of the rig's game, loaded for it: three units, no level.
krPoliceManager& LoadedManager(krLuaHost& host, krRunningGame& game)
{
    // The game is bound before loading because LoadPoliceManager finds its manager through the
    // bound game. With no game bound it returns null, as the last test shows, and this dereference
    // would then crash.
    BindScriptGame(host.GetState(), &game);
    return *LoadPoliceManager(host);
}

// Each rig holds a running game with a freshly loaded manager of three units. The manager
// reference is taken in the initializer list, so every member function can use it from the start.
struct Police : RushRig
{
    Police() : manager(LoadedManager(host, rush))
    {
        // The script's triggertarget is replaced here so that each target name is appended to the
        // table `heard`. The tests read spawns, removals and mission failure back from that list
        // through Heard().
        Run("function triggertarget(name) table.insert(heard, name) end");
    }
    // Sends `count` separate update messages, each with the same dt. Per-update effects such as
    // the decay therefore happen `count` times, rather than once over a summed dt.
    void MenuUpdate(float dt, int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            krGameMenuUpdateData update;
            update.dt = dt;
            krSendMessage<krGameMenuUpdate>(manager, update);
        }
    }
    // The first update on which the mission failed.
    int UpdatesToFail(float dt, int most)
    {
        // Counting starts at 1, and 0 means no failure within `most` updates. Only the newest
        // heard name is checked, so a failure heard earlier would not be picked up again here.
        for (int update = 1; update <= most; ++update)
        {
            MenuUpdate(dt);
            if (!Heard().empty() && Heard().back() == "MissionFailed") return update;
        }
        return 0;
    }
    // A null mode leaves the "Mode" property unset, which exercises the manager's default branch.
    // The result is whatever the manager wrote into value.value while handling the message.
    float Value(const char16_t* mode)
    {
        krMenuValueData value;
        if (mode) value.properties.Set(krString(u"Mode"), krString(mode));
        krSendMessage<krMenuValue>(manager, value);
        return value.value;
    }

    // This refers to the manager the rig's game holds; the game owns it, not the rig.
    krPoliceManager& manager;
};

// The units come in as the level passes each threshold: the level reaches 4, 7 and 10 in turn and
// spawns units 0, 1 and 2. A further +5 spawns nothing. A fresh rig that jumps straight to 10
// still hears all three spawns, in index order.
TEST(krPoliceManager, AttentionSpawnsAUnitAtEachThresholdAndCapsAtTen)
{
    Police rig;
    rig.Run("policeattentionincrease(4)");
    EXPECT_EQ(rig.Heard(), std::vector<std::string>{"SpawnPolice0"});
    rig.Run("policeattentionincrease(3)");
    rig.Run("policeattentionincrease(3)");
    EXPECT_EQ(rig.Heard(), (std::vector<std::string>{"SpawnPolice0", "SpawnPolice1", "SpawnPolice2"}));
    EXPECT_EQ(rig.manager.state.attention, 10.0f);
    rig.Run("policeattentionincrease(5)");
    EXPECT_EQ(rig.Heard().size(), 3u) << "every unit is in play";

    Police fresh;
    fresh.Run("policeattentionincrease(10)");
    EXPECT_EQ(fresh.Heard(), (std::vector<std::string>{"SpawnPolice0", "SpawnPolice1", "SpawnPolice2"}));
}

// Lowering the level never removes a unit: 3.5 − 0.4 = 3.1, and later −1.8, leave unit 0 in play.
// Only policereset removed it. A reset keeps the level, so +0.1 brings it to 3.2 and spawns unit 0
// again.
TEST(krPoliceManager, OneUnitInPlayHoldsTheLowLevelAndLoweringRemovesNone)
{
    Police rig;
    rig.Run("policeattentionincrease(3.5)");
    rig.Run("policeattentionincrease(-0.4)");
    // FLOAT_EQ is used because 3.5f − 0.4f is not exactly 3.1f in float.
    EXPECT_FLOAT_EQ(rig.manager.state.attention, 3.1f);
    rig.Run("policereset(0)");
    rig.Run("policeattentionincrease(0.1)");
    rig.Run("policeattentionincrease(-5)");
    EXPECT_EQ(rig.Heard(), (std::vector<std::string>{"SpawnPolice0", "RemovePolice0", "SpawnPolice0"}));
    EXPECT_LT(rig.manager.state.attention, 0.0f);
    EXPECT_EQ(rig.manager.state.units[0].spawned, 1);
}

// Starting from 4.0 at dt 1, the level is still above 0 after 799 updates and at or below 0 on the
// 800th. That is 4.0 / 800 = 0.005 per update. After that, further updates leave the level exactly
// where it stopped.
TEST(krPoliceManager, TheLevelDecaysOncePerUpdateAndStopsJustBelowZero)
{
    Police rig;
    rig.manager.state.attention = 4.0f;
    rig.MenuUpdate(1.0f, 799);
    EXPECT_GT(rig.manager.state.attention, 0.0f);
    rig.MenuUpdate(1.0f);
    const float below = rig.manager.state.attention;
    EXPECT_LE(below, 0.0f);
    EXPECT_GT(below, -0.005f);
    rig.MenuUpdate(1.0f, 10);
    EXPECT_EQ(rig.manager.state.attention, below);
}

// The two step sizes fail at about the same elapsed time: 601 × 1/60 ≈ 10.02 and 42 × 0.25 = 10.5.
// So the limit is on summed dt, not on the count of updates. After failing, the timer is back at
// 0.
TEST(krPoliceManager, AUnitNearFailsTheMissionOnceTheTimerHasPassedItsLimit)
{
    const struct
    {
        float dt;
        int update;
    } cases[] = {{1.0f / 60.0f, 601}, {0.25f, 42}};
    for (const auto& c : cases)
    {
        Police rig;
        rig.Run("policeattentionincrease(4) policenearby(0, 1)");
        EXPECT_EQ(rig.UpdatesToFail(c.dt, 1000), c.update) << c.dt;
        EXPECT_EQ(rig.manager.state.failTimer, 0.0f);
    }

    // With nobody near it runs back, never below 0 for longer than an update.
    Police rig;
    // With nobody near, the timer runs back by dt: 0.1 − 0.25 = −0.15, which is below 0. The next
    // update puts it at exactly 0.
    rig.manager.state.failTimer = 0.1f;
    rig.MenuUpdate(0.25f);
    EXPECT_LT(rig.manager.state.failTimer, 0.0f);
    rig.MenuUpdate(0.25f);
    EXPECT_EQ(rig.manager.state.failTimer, 0.0f);
}

// The expected factor falls from 1 at rest to 0 at a speed of 500, with 250 giving just under a
// half. The 2e-6 tolerance holds the exact curve, including the small value just below 500.
TEST(krPoliceManager, ThePlayersSpeedSlowsTheTimerToAStandstillAt500)
{
    krPhysicsWorld world;
    const struct
    {
        float speed;
        float factor;
    } cases[] = {{0.0f, 1.0f}, {250.0f, 0.4999978542f}, {500.0f, 0.0f}, {499.9f, 0.000195682f}};
    for (const auto& c : cases)
    {
        Police rig;
        // The manager reaches the speed through this chain: the game's driver list, that driver's
        // carId, then the car's body velocity. Each link is set up below.
        rig.AddSlot();
        auto* car =
            krAddToScene(rig.scene, std::make_unique<krNewCar>(rig.rush, krString(u"NoSuchCar"), 0,
                                                               krString(u"PC.XML"), std::vector<int32_t>{}));
        // The body is created in the world first, so that the velocity set on the next line has a
        // body to act on.
        krCarInternals::Body(*car).Create(&world);
        krCarInternals::Body(*car).SetLinearVelocity({c.speed, 0.0f, 0.0f, 0.0f});
        auto* driver = rig.Entity<krHumanDriver>();
        driver->carId = car->GetEntityId();
        rig.rush.drivers = {driver->GetEntityId()};
        rig.MenuUpdate(0.25f);
        EXPECT_NEAR(rig.manager.speedFactor, c.factor, 2e-6f) << c.speed;
    }
    // Without a game the factor keeps its value.
    Police rig;
    // Loading with no running game leaves the manager no player to read, so the update keeps the
    // factor untouched.
    rig.manager.Load(NoRunningGame());
    rig.manager.speedFactor = 0.5f;
    rig.MenuUpdate(0.25f);
    EXPECT_EQ(rig.manager.speedFactor, 0.5f);
}

// Before any unit is spawned, nothing counts as nearby. That includes the index 2^40, which does
// not fit in 32 bits. After +7 spawns units 0 and 1, a second argument of 0.5 marks unit 1 as
// nearby.
TEST(krPoliceManager, NearbyCountsOnlyForSpawnedUnitsAndRemovalClearsIt)
{
    Police rig;
    rig.Run("policenearby(1, 1) policenearby(-1, 1) policenearby(3, 1) policenearby(1099511627776, 1)");
    for (const krPoliceUnit& unit : rig.manager.state.units)
        EXPECT_EQ(unit.nearby, 0);
    rig.Run("policeattentionincrease(7) policenearby(1, 0.5)");
    EXPECT_EQ(rig.manager.state.units[1].nearby, 1);
    rig.Run("policereset(1)");
    EXPECT_EQ(rig.manager.state.units[1].nearby, 0);
    EXPECT_EQ(rig.manager.state.units[1].spawned, 0);
    EXPECT_EQ(rig.manager.state.attention, 7.0f) << "a unit's reset leaves the level";
    rig.manager.state.failTimer = 4.0f;
    // Reset with −1 removes only the units still in play. Unit 1 was already gone, so just
    // RemovePolice0 follows. It also clears the level and the timer.
    rig.Run("policereset(-1)");
    EXPECT_EQ(rig.Heard(),
              (std::vector<std::string>{"SpawnPolice0", "SpawnPolice1", "RemovePolice1", "RemovePolice0"}));
    EXPECT_EQ(rig.manager.state.attention, 0.0f);
    EXPECT_EQ(rig.manager.state.failTimer, 0.0f);
}

// A NaN or infinite increase and out-of-range reset indexes leave the level and the heard list
// untouched. A string amount and a one-argument policenearby are script errors, each adding at
// least one console line.
TEST(krPoliceManager, HostileArgumentsChangeNothingAndNonNumbersAreScriptErrors)
{
    Police rig;
    ConsoleCapture console;
    rig.Run("policeattentionincrease(0/0) policeattentionincrease(math.huge)");
    rig.Run("policereset(3) policereset(-2) policereset(1099511627776)");
    EXPECT_EQ(rig.manager.state.attention, 0.0f);
    EXPECT_TRUE(rig.Heard().empty());
    const size_t before = console.Lines().size();
    rig.Run("policeattentionincrease('many')");
    rig.Run("policenearby(0)");
    EXPECT_GE(console.Lines().size(), before + 2);
    EXPECT_EQ(rig.manager.state.attention, 0.0f);
}

// In this test both values come out as a tenth: a timer of 2.5 reads 0.25 in mode "1", and a level
// of 4 reads 0.4 with no mode or mode "2". The manager is also the registered menu function for
// its class.
TEST(krPoliceManager, TheValueShowsTheTimerInMode1AndTheLevelOtherwise)
{
    Police rig;
    rig.manager.state.attention = 4.0f;
    rig.manager.state.failTimer = 2.5f;
    EXPECT_EQ(rig.Value(u"1"), 0.25f);
    EXPECT_EQ(rig.Value(nullptr), 0.4f);
    EXPECT_EQ(rig.Value(u"2"), 0.4f);
    EXPECT_EQ(FindMenuFunc(krPoliceManager::ClassId), &rig.manager);
}

// A second load returns the same manager and appends three more units, giving 6. The first three
// keep their state, while the level and timer go to 0 and the speed factor to 1.
TEST(krPoliceManager, ASecondLoadAddsThreeUnitsAndResetsLevelAndTimer)
{
    Police rig;
    rig.Run("policeattentionincrease(4)");
    rig.manager.state.failTimer = 3.0f;
    rig.manager.speedFactor = 2.0f;
    krPoliceManager* second = LoadPoliceManager(rig.host);
    EXPECT_EQ(second, &rig.manager) << "loads do not pile up managers";
    EXPECT_EQ(rig.manager.speedFactor, 1.0f);
    EXPECT_EQ(rig.manager.state.units.size(), 6u);
    EXPECT_EQ(rig.manager.state.units[0].spawned, 1) << "the units themselves stay";
    EXPECT_EQ(rig.manager.state.attention, 0.0f);
    EXPECT_EQ(rig.manager.state.failTimer, 0.0f);
    EXPECT_EQ(FindMenuFunc(krPoliceManager::ClassId), second);
}

// The Lua host gets 8 MiB. Without a bound game, loading yields null and the commands run without
// effect.
TEST(krPoliceManager, EachGameKeepsItsOwnAndNothingReachesOneWhoseGameWent)
{
    krLuaHost host{size_t(8) << 20};
    // Without a game only the commands come, and they reach nothing.
    EXPECT_EQ(LoadPoliceManager(host), nullptr);
    host.RunUtf8(0, "policeattentionincrease(4)");
    EXPECT_EQ(FindPoliceManager(host.GetState()), nullptr);

    auto first = std::make_unique<RushGame>();
    BindScriptGame(host.GetState(), first.get());
    krPoliceManager* manager = LoadPoliceManager(host);
    ASSERT_NE(manager, nullptr);
    // The game owns its manager through `police`, so destroying the game destroys the manager with
    // it.
    EXPECT_EQ(first->police.get(), manager);
    host.RunUtf8(0, "policeattentionincrease(2)");
    EXPECT_EQ(manager->state.attention, 2.0f);
    EXPECT_EQ(FindMenuFunc(krPoliceManager::ClassId), manager);

    // The game goes with its manager; the house binds the next one.
    RushGame second;
    BindScriptGame(host.GetState(), &second);
    // Destroying the first game must drop its menu registration, or FindMenuFunc would return a
    // pointer to freed memory.
    first.reset();
    EXPECT_EQ(FindMenuFunc(krPoliceManager::ClassId), nullptr) << "menu items reach no manager that went";
    host.RunUtf8(0, "policeattentionincrease(2) policenearby(0, 1) policereset(-1)");
    EXPECT_EQ(second.police, nullptr) << "the commands make none";

    krPoliceManager* fresh = LoadPoliceManager(host);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->state.units.size(), 3u);
    EXPECT_EQ(fresh->state.attention, 0.0f);
    EXPECT_EQ(FindMenuFunc(krPoliceManager::ClassId), fresh);
    // The host is unbound before `second`, declared after it, is destroyed first at scope end.
    // Otherwise the host would still hold that game's address.
    BindScriptGame(host.GetState(), nullptr);
}

} // namespace
