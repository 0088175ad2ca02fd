/*
 * DriverTestGame answers the game's questions from plain fields, so a test switches client,
 * server, Steam session, host id or slot count by assigning to them. It also owns the physics
 * world and the scene that every driver and the car join. AnimatedDriver builds one game per test
 * together with in-memory character files, a Lua host, an event recorder bound to that host and a
 * console sink. Its constructor puts the shared variables, time factor and keys in a known state
 * before building the car. Its destructor puts the same globals back, so no test's settings reach
 * the next.
 */
#pragma once
// The driver tests' game and fixture: a running game whose network mode the
// tests choose, a bare car with a physics body in its scene, the character's
// files in memory, the keys' stand-in and a script host that records the
// car's HUD events.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/net/krNetScene.h"
#include "engine/runtime/krEngine.h"
#include "game/base/krScriptGame.h"
#include "game/base/records/krPlayerSetup.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krNewCar.h"
#include "game/car/script/krCarScriptTypes.h"
#include "game/characters/krAnimatedDriver.h"
#include "game/fx/core/krEffectSystem.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krScriptEventRecorder.h"
#include "tests/support/krTestKeys.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"
#include "tools/characters/CharacterWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Each override returns one field below, so whatever a test assigns before the code under test
// asks is what that code sees.
class DriverTestGame : public TestRunningGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return &owner.world; }
    krNetScene* GetScene() const override { return &scene; }
    krString GetMissionPath() const override { return mission; }
    bool IsClient() const override { return client; }
    bool IsServer() const override { return server; }
    bool IsSteamSession() const override { return steam; }
    uint64_t GetHostSteamId() const override { return host; }
    std::vector<krPlayerSetup>* GetPlayerSetups() const override { return &setups; }
    int32_t GetPlayerSlotCount() const override { return slots; }
    // Only the stored playerCamera maps to player 0; a null camera gives -1 even while
    // playerCamera is null too.
    int32_t FindPlayerByCamera(const krEntityCamera* camera) const override
    {
        return camera && camera == playerCamera ? 0 : -1;
    }

    // These are mutable because the const getters above hand out non-const pointers to the world,
    // the scene and the setups.
    mutable TestWorldOwner owner;
    mutable krNetScene scene;
    krString mission{u"Levels\\Arena.lvl"};
    bool client = false;
    bool server = false;
    bool steam = false;
    uint64_t host = 0;
    mutable std::vector<krPlayerSetup> setups;
    int32_t slots = 1;
    const krEntityCamera* playerCamera = nullptr;
};

// What the variables the tests set are put back to: their effect when unset.
const std::pair<const char16_t*, const char16_t*> kDriverVariables[] = {
    {u"CharacterScale", u"1.3091233"},
    {u"TrunkCharacterScale", u"1.3091233"},
    {u"NoSlowdown", u"0"},
    {u"ForcedGameType", u"0"},
    {u"LimitVel", u"0"},
    {u"ShowLines", u"0"},
    {u"ShadowQuality", u"0"}};

class AnimatedDriver : public ::testing::Test
{
protected:
    // Members are already built in declaration order, so files, host, the recorder on host and
    // game exist here. Variables are reset before anything reads them. The character and its two
    // extra .KRA animations are in the in-memory files before any driver loads them. The car is in
    // the scene with a physics body and a placed seat 0 before drivers refer to it.
    AnimatedDriver()
    {
        for (const auto& [name, value] : kDriverVariables)
            Set(name, value);
        ResetCurrentJointAxis();
        characterfile::WriteCharacter(files);
        files.Put(u"Characters\\Player01\\Hit.KRA", characterfile::FlyFile());
        files.Put(u"Characters\\Player01\\Pickup0.KRA", characterfile::FlyFile());
        car = krAddToScene(game.scene, NewBareCar(game));
        krCarInternals::Body(*car).Create(&game.owner.world);
        krCarInternals::Fields(*car).settings->DriverSeats[0].Position = {0.4f, 0.2f, -0.3f, 0.0f};
        car->MarkLocalPlayerCar(true);
        krEngine::Global().SetTimeFactor(1.0f);
        // The hub is global, so the sink is removed again in the destructor before console goes
        // away.
        krConsoleHub::Global()->AddSink(&console);
        // Points the global script host at this fixture's host; the destructor clears it, since
        // host dies with the fixture.
        scriptHost = &host;
        RegisterCarScriptType(host);
        BindScriptGame(host.GetState(), &game);
        RegisterCarKeys();
        ReleaseCarKeys();
    }
    // Puts back what the constructor set, so variables, time factor or held keys from one test
    // don't carry into the next.
    ~AnimatedDriver() override
    {
        krConsoleHub::Global()->RemoveSink(&console);
        for (const auto& [name, value] : kDriverVariables)
            Set(name, value);
        krEngine::Global().SetTimeFactor(1.0f);
        ReleaseCarKeys();
        scriptHost = nullptr;
    }

    // Each call adds another driver to the scene for the same character folder and car, and
    // returns it; seat picks the car seat.
    krAnimatedDriver& Driver(int32_t seat = 0)
    {
        auto* driver = krAddToScene(game.scene, std::make_unique<krAnimatedDriver>(
                                                    game, krString(u"Characters\\Player01"), car, seat));
        return *driver;
    }
    // True when any recorded console line contains text anywhere in it.
    bool Printed(std::u16string_view text) const
    {
        for (const auto& line : console.lines)
            if (line.find(text) != line.npos) return true;
        return false;
    }
    static void Set(const char16_t* name, const char16_t* value)
    {
        krVariables.Set(krString(name), krString(value));
    }

    // The file names of the effects in the scene, in id order.
    std::vector<std::u16string> Effects() const
    {
        std::vector<krMessageReceiver*> found;
        game.scene.FindAllEntitiesOfClass(found, krEffectSystem::ClassId);
        std::vector<std::u16string> names;
        for (krMessageReceiver* entity : found)
            names.emplace_back(static_cast<krEffectSystem*>(entity)->GetFileName().View());
        return names;
    }
    // A launched driver at rest 50 units up, its bodies without forces.
    krAnimatedDriver& LaunchedDriver(int32_t seat = 0)
    {
        krAnimatedDriver& driver = Driver(seat);
        // Launch velocity and force are zeroed so the bodies start still, and any force a test
        // reads afterwards comes from what that test did.
        driver.definition.launchVelocity = {};
        driver.definition.launchForce = {};
        krMatrix34 start = krMatrix34::Identity;
        // Row 1, column 3 is the y translation, which puts the start 50 units up.
        start.m[1][3] = 50.0f;
        driver.Launch(start);
        return driver;
    }

    MemoryFileSystem files;
    krLuaHost host{size_t(8) << 20};
    ScriptEventRecorder events{host};
    DriverTestGame game;
    krNewCar* car = nullptr;
    RecordingSink console;
};
