#pragma once
// What the race tests share: cars that stand where a test puts them, a game
// with local player slots, a script host with a HUD script, and a session scene
// numbered as a level's mission is.
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/scripttypes/krScriptType.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/net/krNetScene.h"
#include "game/base/records/krGameOptions.h"
#include "game/camera/krEntityCamera.h"
#include "game/car/krNewCar.h"
#include "game/car/script/krCarScriptTypes.h"
#include "game/modes/krCheckpoint.h"
#include "game/modes/krFinish.h"
#include "game/modes/krModeTriggerClasses.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krSceneTestEntity.h"
#include "tools/mission/RaceMission.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A car built from no folder that stands at `at` until its chassis body is
// made, and notes the checkpoint messages it gets.
class TestRaceCar : public krNewCar
{
    KR_CLASS(TestRaceCar, krNewCar)
public:
    explicit TestRaceCar(krRunningGame& game = NoRunningGame())
        : krNewCar(game, krString(u"NoSuchCar"), 0, krString(u"PC.XML"), {})
    {
        krCarInternals::Condition(*this).health = 100.0f;
    }

    void OnOrientation(krOrientationData& pose) override
    {
        if (Body().GetBodyHandle())
            krNewCar::OnOrientation(pose);
        else
            pose.position = at;
    }
    void OnAddCheckpoint(const krAddCheckpointData& added) override
    {
        adds.push_back(added);
        krNewCar::OnAddCheckpoint(added);
    }
    void OnDelCheckpoint(const krEntityIdData& passed) override
    {
        passes.push_back(passed.entity);
        krNewCar::OnDelCheckpoint(passed);
    }

    krVertex at;
    std::vector<krAddCheckpointData> adds;
    std::vector<int32_t> passes;
};

// Answers where it stands, as a car does, but is not one.
class TestStandIn : public krMessageReceiver
{
    KR_CLASS(TestStandIn, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<TestStandIn>& messages)
    {
        messages.Handle<krOrientation, &TestStandIn::OnPose>();
    }
    void OnPose(krOrientationData& pose) { pose.position = at; }
    krVertex at;
};

// Answers target questions with its ids.
class TestTargets : public TestRelay
{
    KR_CLASS(TestTargets, TestRelay)
public:
    static void DeclareMessages(krMessageDeclarer<TestTargets>& messages)
    {
        messages.Handle<krGetTriggerTarget, &TestTargets::OnTargets>();
    }
    void OnTargets(krTriggerTargets& targets) { targets.insert(targets.end(), ids.begin(), ids.end()); }
    std::vector<int32_t> ids;
};

// The session questions of TestGame, local player slots and the game's options.
class RaceGame : public TestGame
{
public:
    struct Slot
    {
        int32_t car = 0;
        krEntityCamera* camera = nullptr;
    };

    int32_t GetPlayerSlotCount() const override { return int32_t(slots.size()); }
    bool IsPlayerCar(int32_t id) const override { return FindPlayerByCar(id) >= 0; }
    krMessageReceiver* GetPlayerCar(int32_t slot) const override
    {
        return InRange(slot) ? krScene::GetEntity(scene, slots[size_t(slot)].car) : nullptr;
    }
    krEntityCamera* GetPlayerCamera(int32_t slot) const override
    {
        return InRange(slot) ? slots[size_t(slot)].camera : nullptr;
    }
    int32_t FindPlayerByCar(int32_t id) const override
    {
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i].car == id) return int32_t(i);
        return -1;
    }
    krGameOptions* GetGameOptions() const override { return &options; }
    krLevelNets* GetLevelNets() const override { return nets; }

    std::vector<Slot> slots;
    mutable krGameOptions options;
    krLevelNets* nets = nullptr;

private:
    bool InRange(int32_t slot) const { return slot >= 0 && slot < int32_t(slots.size()); }
};

// The id of a "ruvex.Car" value, for the test scripts: CarId(car).
inline int TestCarId(lua_State* state)
{
    const auto* car = static_cast<const krCarScriptValue*>(TestScriptObject(state, 1, kCarScriptTypeName));
    lua_pushnumber(state, car ? car->carId : 0);
    return 1;
}

// Records every "HUD_Checkpoint" and "HUD_Lap" as "Checkpoint <car>" and "Lap
// <car> <lap>"; a car's lap finishes its race at `finishLap` laps.
inline constexpr const char* kHudScript = R"(
heard = {}
laps = {}
finishLap = 2
function HUD_Checkpoint(car)
    table.insert(heard, "Checkpoint " .. CarId(car))
end
function HUD_Lap(car)
    local id = CarId(car)
    laps[id] = (laps[id] or 0) + 1
    table.insert(heard, "Lap " .. id .. " " .. laps[id])
    return laps[id] >= finishLap
end
)";

class RaceRig;

// While it lives, the rig's script host is the program's: with two rigs
// standing for two peers, each peer's HUD script hears that peer's events.
class ActingPeer
{
public:
    explicit ActingPeer(krLuaHost& host) : saved_(std::exchange(scriptHost, &host)) {}
    ~ActingPeer() { scriptHost = saved_; }
    ActingPeer(const ActingPeer&) = delete;
    ActingPeer& operator=(const ActingPeer&) = delete;

private:
    krLuaHost* saved_;
};

class RaceRig
{
public:
    RaceRig() : saved_(std::exchange(scriptHost, &host))
    {
        scene.SetNextEntityId(0x10000);
        // Bound as a direct server's scene is; only a direct server sends through it.
        scene.SetConnectionManager(directServer.get());
        game.scene = &scene;
        RegisterCarScriptType(host);
        host.Register(&TestCarId, "CarId");
        host.RunUtf8(0, kHudScript);
        FiringLog().clear();
    }
    ~RaceRig() { scriptHost = saved_; }
    RaceRig(const RaceRig&) = delete;
    RaceRig& operator=(const RaceRig&) = delete;

    template <class T> T* Add()
    {
        auto* node = krAddToScene(scene, std::make_unique<T>());
        node->context = &game;
        return node;
    }
    template <class T> T* Entity()
    {
        return krAddToScene(scene,
                            [&]
                            {
                                if constexpr (std::is_constructible_v<T, krRunningGame&>)
                                    return std::make_unique<T>(game);
                                else
                                    return std::make_unique<T>();
                            }());
    }
    TestRaceCar* Car(const krVertex& at = {})
    {
        auto* car = krAddToScene(scene, std::make_unique<TestRaceCar>(*carGame));
        car->at = at;
        return car;
    }
    // A gate with a recording model whose box has these half extents.
    krCheckpoint* Gate(const krVertex& position = {}, float size = 20.0f,
                       const krVertex& halfExtents = {1.0f, 1.0f, 1.0f, 0.0f})
    {
        krCheckpoint* gate = Add<krCheckpoint>();
        gate->position = position;
        gate->size = size;
        PreCache(*gate, halfExtents);
        return gate;
    }
    void PreCache(krCheckpoint& gate, const krVertex& halfExtents = {1.0f, 1.0f, 1.0f, 0.0f})
    {
        uint8_t unused = 0;
        krSendMessage<krTriggerPreCache>(gate, unused);
        auto* mesh = static_cast<FakeMesh*>(gate.gateMesh->SetMesh(&gate, std::make_unique<FakeMesh>()));
        mesh->bounds.halfExtents = halfExtents;
    }
    void Update(krMessageReceiver& node, float step = 0.25f)
    {
        krUpdateData data{};
        data.stepTime = step;
        data.stepsPerSecond = 1.0f / step;
        data.speedMultiplier = 1;
        krSendMessage<krUpdate>(node, data);
    }
    int32_t Fire(krMessageReceiver& node, int32_t instigator)
    {
        return krSendMessage<krTriggerMessage>(node, instigator);
    }
    // What the HUD script heard, in order.
    std::vector<std::string> Heard()
    {
        lua_State* state = host.GetState();
        std::vector<std::string> lines;
        lua_getglobal(state, "heard");
        for (int i = 1; i <= int(lua_objlen(state, -1)); ++i)
        {
            lua_rawgeti(state, -1, i);
            lines.emplace_back(lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        lua_pop(state, 1);
        return lines;
    }
    // Reads the bytes into the scene with the game's and the race's factories.
    std::vector<int32_t> Load(const std::vector<uint8_t>& bytes)
    {
        krSerializeLoad reader;
        reader.scene = &scene;
        reader.context = &game;
        for (const krSerializeFactory* factory : MissionRig::Factories())
            reader.AddFactory(*factory);
        for (const krSerializeFactory* factory : ModeTriggerFactories())
            reader.AddFactory(*factory);
        krMemoryReadStream in(bytes, krString(u"Scripts\\Race.krScript"));
        std::vector<int32_t> roots;
        reader.ReadDump(in, roots, 1);
        return roots;
    }
    template <class T> T* Get(int32_t id) { return dynamic_cast<T*>(scene.GetEntity(id)); }

    krLuaHost host{size_t(8) << 20};
    RaceGame game;
    // The game the rig's cars are built for.
    krRunningGame* carGame = &NoRunningGame();
    // Before the game and the host go, its nodes and cars do.
    const std::unique_ptr<krNetConnectionManager> directServer = MakeTestNetServer();
    krNetScene scene;

private:
    krLuaHost* saved_;
};

// One peer of a race on the writer's course (start, three gates 100 apart
// along x, the finish line), with two cars under fixed ids, far from the
// course, named by a source of the started race.
struct RaceCoursePeer : RaceRig
{
    static constexpr int32_t kCarA = 0x20000;
    static constexpr int32_t kCarB = 0x20001;

    RaceCoursePeer()
    {
        const std::vector<int32_t> roots = Load(mission::RaceMission());
        gates = {Get<krCheckpoint>(roots[0] + 1), Get<krCheckpoint>(roots[0] + 2),
                 Get<krCheckpoint>(roots[0] + 3)};
        finish = Get<krFinish>(roots[0] + 4);
        for (const int32_t id : {kCarA, kCarB})
        {
            auto carOwned = std::make_unique<TestRaceCar>();
            auto* car = carOwned.get();
            car->at = {-500.0f, 0.0f, 0.0f, 0.0f};
            scene.AddEntityWithId(std::move(carOwned), id);
        }
        TestTargets* racers = Add<TestTargets>();
        racers->ids = {kCarA, kCarB};
        finish->racerSources = {racers->GetEntityId()};
        finish->Start();
    }
    TestRaceCar* Car(int32_t id) { return Get<TestRaceCar>(id); }
    // One update of every gate, with this peer's HUD script.
    void UpdateCourse()
    {
        ActingPeer acting(host);
        for (krCheckpoint* gate : gates)
            Update(*gate);
    }

    std::vector<krCheckpoint*> gates;
    krFinish* finish = nullptr;
};
