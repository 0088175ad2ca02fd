// The demo race without a window: the demo's level, car and mission from their
// generators, started by createspgame as the demo starts it, the race AI
// driving all eight cars ("Automation"), the physics on one core; stepped for
// 120 simulated seconds at 1/60 s a step. Each run prints its simulated
// seconds per wall-clock second beside the fixed-step budget (sixty steps of
// 1/60 s a second: real time, 1.0) and the ratio (goal: at least 100). The
// baseline is the same level stepped as long with a mission that makes no
// cars, so the pair's ratio is what the cars cost.
#include "benchmarks/support/CarTravel.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/math/krRandom.h"
#include "engine/physics/krPhysicsGlobals.h"
#include "engine/runtime/krEngine.h"
#include "game/car/krNewCar.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/krGameModules.h"
#include "game/root/layer/krGameLayer.h"
#include "game/root/start/krGameStartCommands.h"
#include "tests/game/car/krCarTestRig.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tools/level/LevelFixtures.h"
#include "tools/level/LevelWriter.h"
#include "tools/mesh/MeshWriter.h"
#include "tools/mission/CarMission.h"
#include "tools/mission/MissionWriter.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr float kStep = 1.0f / 60.0f;
constexpr double kSimulatedSeconds = 120.0;
constexpr int32_t kSteps = int32_t(kSimulatedSeconds * 60.0);
// Real time: the world owes sixty steps of 1/60 s every wall-clock second.
constexpr double kBudget = 1.0;
constexpr double kGoal = 100.0;
// Below this (the demo's ground is at 0 and a car a few units tall), a car
// fell through the level.
constexpr float kFloor = -100.0f;

// The demo's player records by name ("Player 1" is record 0, "AI <n>" record
// n), each alone in its car; the race's events are heard and dropped, and the
// race goes on past every lap.
constexpr const char* kHudScript = R"(
players = {["Player 1"] = 0}
for n = 1, 7 do players["AI " .. n] = n end
function HUD_GetPlayerIndex(name) return players[name] end
function HUD_GetControllerIndex(name) return players[name] end
function HUD_GetCharacterIndex(name, seat)
    if seat == 0 then return players[name] end
    return -1
end
local function Ignore() end
for _, event in ipairs({"HUD_AddCar", "HUD_Checkpoint", "HUD_UpdateRaceData", "HUD_OffroadUpdate",
                        "HUD_DestroyObject", "HUD_Respawn", "HUD_StartJump", "HUD_UpdateJump",
                        "HUD_SucceedJump", "HUD_FailJump", "HUD_CarDead", "HUD_CarKill",
                        "HUD_StartWrongWay", "HUD_EndWrongWay", "HUD_DamageCar", "HUD_Damaged",
                        "HUD_CarCrash", "HUD_SpeedCrashed", "HUD_CarPartLost", "HUD_CameraChanged",
                        "MenuUpdatePhysics", "OnUpdate", "PrepareScript"}) do
    _G[event] = Ignore
end
function HUD_Lap(car) return false end
HUD = {}
function HUD:StartEvent(step) end
)";

// The demo's files in memory, a game root of its own on them, and the
// configuration, script host and root pointer back as they were afterwards.
class DemoRace
{
public:
    explicit DemoRace(bool withCars)
    {
        cars_.PutCar(carfile::DemoCar());
        const std::vector<uint8_t> level = levelfile::WriteLevel(levelfile::DemoLevel()).bytes;
        cars_.files.Put(u"Maps\\World.KRW", std::string(level.begin(), level.end()));
        // The models the demo's data holds for its decoration and trams.
        const std::vector<uint8_t> box =
            meshfile::WriteMesh(meshfile::BoxMesh({2.0f, 2.0f, 2.0f, 0.0f}, "Shaders\\Utils\\krLine.KRS"));
        for (const char16_t* model : {u"A", u"Tram_Rear", u"Tram_Center", u"Tram_Front"})
            cars_.files.Put(u"Models\\" + std::u16string(model) + u".KRM",
                            std::string(box.begin(), box.end()));
        cars_.files.Put(u"Scripts\\Demo.krScript", mission::AsText(mission::DemoMission()));
        cars_.files.Put(u"Scripts\\Empty.krScript", mission::AsText(mission::LevelMission()));
        constexpr const char16_t* kVariables[][2] = {
            {u"ForcedGameType", u"1"}, {u"Automation", u"1"}, {u"MulticorePhysics", u"0"}};
        for (const auto& [name, value] : kVariables)
            krVariables.Set(krString(name), krString(value));
        // Set by the loading screen, which a load without a window skips.
        MulticorePhysicsFlag = 0;
        engine_.Init(nullptr, nullptr, nullptr);
        scriptHost = &host_;
        RegisterGameStartCommands(host_);
        host_.RunUtf8(0, kHudScript);
        root_ = std::make_unique<krGameRoot>(nullptr, nullptr, engine_);
        GameRoot = root_.get();
        SeedRandom(1);
        host_.RunUtf8(0, withCars ? "createspgame('Demo')" : "createspgame('Empty')");
        if (!root_->gameLayer || !root_->gameLayer->World) return;
        std::vector<krMessageReceiver*> found;
        root_->GetScene()->FindAllEntitiesOfClass(found, krNewCar::ClassId);
        for (krMessageReceiver* car : found)
        {
            cars.push_back(static_cast<krNewCar*>(car));
            starts.push_back(cars.back()->chassisBody.GetPosition());
        }
    }
    ~DemoRace()
    {
        GameRoot = nullptr;
        root_.reset();
        scriptHost = previousHost_;
    }
    DemoRace(const DemoRace&) = delete;
    DemoRace& operator=(const DemoRace&) = delete;

    bool Loaded() const { return root_->gameLayer && root_->gameLayer->World; }
    // What the console printed so far, for a run that went wrong.
    void PrintConsole() const
    {
        for (const std::u16string& line : cars_.console.Lines())
            std::fprintf(stderr, "%s\n", krString(line).ToUtf8().c_str());
    }
    // One frame of the program at sixty frames a second, without drawing.
    void Step() { root_->gameLayer->Update(kStep); }
    // How far the cars got from their grid places on average, and how many
    // fell through the level.
    void Report(benchmark::State& state) const
    {
        state.counters["cars"] = double(cars.size());
        ReportCarTravel(state, cars, starts, kFloor);
    }

    std::vector<krNewCar*> cars;
    std::vector<krVertex> starts;

private:
    krLuaHost* previousHost_ = scriptHost;
    // Puts the configuration back as it was when it goes.
    CarRig cars_;
    // Lists the car's folder in front of the car rig's files.
    ListedCarFolders folders_{{u"SkarDemo"}};
    // As the program does before its first script host, which takes the
    // game's script types and commands.
    bool modulesRegistered_ = (RegisterGameModules(), true);
    krLuaHost host_{size_t(16) << 20};
    krEngine engine_;
    std::unique_ptr<krGameRoot> root_;
};

void RaceSteps(benchmark::State& state, bool withCars)
{
    double wall = 0.0;
    double simulated = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto race = std::make_unique<DemoRace>(withCars);
        if (!race->Loaded() || race->cars.size() != (withCars ? mission::kDemoGridPlaces : 0u))
        {
            race->PrintConsole();
            state.SkipWithError("the demo race did not load as it should");
            break;
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int32_t i = 0; i < kSteps; ++i)
            race->Step();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += kSimulatedSeconds;
        state.PauseTiming();
        race->Report(state);
        race.reset();
        state.ResumeTiming();
    }
    if (wall <= 0.0) return;
    const double rate = simulated / wall;
    state.counters["sim s per wall s"] = rate;
    state.counters["budget"] = kBudget;
    state.counters["ratio"] = rate / kBudget;
    state.counters["goal"] = kGoal;
}

void Cars(benchmark::State& state)
{
    RaceSteps(state, true);
}

void NoCars(benchmark::State& state)
{
    RaceSteps(state, false);
}

BENCHMARK(Cars)
    ->Name("demo race for 120 s, 8 AI cars against none/ours")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(NoCars)
    ->Name("demo race for 120 s, 8 AI cars against none/baseline")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

RUVEX_BENCHMARK_MAIN();
