#pragma once
// Cars on the driving rig's ground in a game of a chosen kind (single-player,
// either side of a Steam session or of a direct session), held by the game's
// session scene so that they have ids, their effects a scene and script
// handles find them; the driving keys registered and at rest, and a script
// host whose events the test reads back.
#include "engine/app/lua/krLuaHost.h"
#include "engine/net/krNetScene.h"
#include "game/base/krScriptGame.h"
#include "game/car/script/krCarScriptTypes.h"
#include "tests/game/car/krCarDrivingRig.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/support/krScriptEventRecorder.h"
#include "tests/support/krTestKeys.h"
#include "tests/support/krTestNetServer.h"
#include "tests/support/krTestRunningGame.h"

#include <initializer_list>
#include <lua5.1/lua.hpp>
#include <string>
#include <string_view>
#include <vector>

// What the direct session's test clients send while it lives.
using NetCallLines = TestClientSendLines;

enum class SessionKind
{
    Single,
    SteamHost,
    SteamClient,
    DirectServer,
    DirectClient,
};

// The network answers of the chosen kind over the rig's world.
class SessionGame : public TestRunningGame
{
public:
    explicit SessionGame(const CarTestGame& world) : world_(world) {}

    krPhysicsWorld* GetPhysicsWorld() const override { return world_.GetPhysicsWorld(); }
    krShaderParams* GetWorldParams() const override { return world_.GetWorldParams(); }
    krNetScene* GetScene() const override { return scene; }
    krLevelNets* GetLevelNets() const override { return nets; }
    int32_t GetPlayerSlotCount() const override { return 1; }
    bool IsSinglePlayer() const override { return kind == SessionKind::Single; }
    bool IsSteamSession() const override
    {
        return kind == SessionKind::SteamHost || kind == SessionKind::SteamClient;
    }
    bool OwnsGame() const override { return !IsClient(); }
    bool IsServer() const override
    {
        return kind == SessionKind::SteamHost || kind == SessionKind::DirectServer;
    }
    bool IsClient() const override
    {
        return kind == SessionKind::SteamClient || kind == SessionKind::DirectClient;
    }
    float DistanceToNearestPlayerCamera(const krVertex& point) const override
    {
        return cameraDistance < 0.0f ? TestRunningGame::DistanceToNearestPlayerCamera(point) : cameraDistance;
    }
    krInput* GetInput() const override { return input; }

    SessionKind kind = SessionKind::Single;
    // How far every point is from the nearest player camera; below 0: no camera.
    float cameraDistance = -1.0f;
    krNetScene* scene = nullptr;
    krLevelNets* nets = nullptr;
    krInput* input = nullptr;

private:
    const CarTestGame& world_;
};

class SessionRig : public DrivingRig
{
public:
    explicit SessionRig(SessionKind kind = SessionKind::Single) : session(game)
    {
        running = &session;
        session.kind = kind;
        session.scene = scene.get();
        scene->SetConnectionManager(connections.get());
        RegisterCarKeys();
        ReleaseCarKeys();
        scriptHost = &host;
        RegisterCarScriptType(host);
        RegisterCharacterScriptType(host);
        BindScriptGame(host.GetState(), &session);
    }
    ~SessionRig()
    {
        ReleaseCarKeys();
        scriptHost = nullptr;
    }

    // A car in the scene at the place; with a player slot, a human player's.
    krNewCar& AddSceneCar(const krVertex& at, int32_t playerSlot = -1)
    {
        return DrivingRig::AddSceneCar(at, [&](krNewCar& car)
                                       { krCarInternals::Crew(car).playerIndex = playerSlot; });
    }

    // A car in the scene with 1000 health of 1000, in a race whose damage
    // counts in full.
    krNewCar& AddRaceCar(const krVertex& at)
    {
        session.options.damageMultiplier = 1.0f;
        SetGameType(krGameTypeRace);
        krNewCar& car = AddSceneCar(at);
        krCarInternals::Fields(car).settings->HP = 1000.0f;
        krCarInternals::Condition(car).health = 1000.0f;
        return car;
    }

    // The game type every car reads.
    void SetGameType(int32_t gameType)
    {
        krVariables.Set(krString(u"ForcedGameType"), krString::Format(u"%d", gameType));
    }

    // Runs the script text; its one result as text ("" for nil).
    std::string Script(const std::string& text) { return events.Script(text); }
    void RecordEvents(std::initializer_list<const char*> names) { events.RecordEvents(names); }
    std::string Events() { return events.Events(); }

    const std::unique_ptr<krNetConnectionManager> connections = MakeTestNetServer();
    SessionGame session;
    krLuaHost host{size_t(8) << 20};
    ScriptEventRecorder events{host};
};
