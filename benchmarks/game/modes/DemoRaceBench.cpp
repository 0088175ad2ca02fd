// The demo race as the game steps it, windowless and on one core
// ("MulticorePhysics" off): the demo level loaded by a game layer, the demo
// mission's eight cars made on its grid, each driven by a race driver, and
// the world stepped for 120 simulated seconds at the fixed step of 1/60 s.
// Printed beside it: the same level stepped as long without cars, what the
// cars cost. The figure that matters is simulated seconds per wall-clock
// second against the fixed-step budget of real time (sixty steps a second):
// goal at least 100 times real time.
#include "benchmarks/support/PairedReporter.h"
#include "game/ai/krSmartRaceDriver.h"
#include "tests/game/root/layer/krDemoLevelRig.h"
#include "tests/support/krSourceRoot.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace
{

constexpr float kSimulatedSeconds = 120.0f;

// The demo's own HUD script and the empty per-frame functions of its mission
// script, in place of the rig's recording ones.
void LoadDemoScripts(DemoLevelRig& demo)
{
    std::ifstream file(krSourcePath("demo/data/Scripts/DemoHud.lua"));
    std::stringstream text;
    text << file.rdbuf();
    demo.rig.Run(text.str().c_str());
    demo.rig.Run("function MenuKeyDown(key, pressed, down) end function MenuInput(dt) end "
                 "function MenuUpdatePhysics(dt) end function OnUpdate(dt) end "
                 "function HUD_Checkpoint(car) end function HUD_Lap(car) return false end "
                 "function HUD_UpdateRaceData(car, progress, distanceToGo, gap) end");
}

// Drivers as the rush start gives them, driving from the first step.
void AddRaceDrivers(const std::vector<krNewCar*>& cars)
{
    for (krNewCar* car : cars)
    {
        auto driver = std::make_unique<krSmartRaceDriver>(&RunningGame());
        driver->carId = car->GetEntityId();
        if (driver->Activate(0)) driver.release();
    }
}

void StepDemo(benchmark::State& state, bool withCars)
{
    for (auto _ : state)
    {
        DemoLevelRig demo;
        demo.rig.Set(u"MulticorePhysics", u"0");
        demo.rig.Set(u"ForcedGameType", u"1");
        LoadDemoScripts(demo);
        std::vector<krNewCar*> cars;
        if (withCars)
        {
            cars = demo.MakeGridCars();
            AddRaceDrivers(cars);
        }
        const auto begin = std::chrono::steady_clock::now();
        demo.Run(kSimulatedSeconds);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        state.SetIterationTime(wall);
        const double rate = double(kSimulatedSeconds) / wall;
        state.counters["cars"] = double(cars.size());
        // Against the fixed-step budget of 60 steps of 1/60 s per wall-clock
        // second, this is also the multiple of real time.
        state.counters["sim s per wall s"] = rate;
        float travelled = 0.0f;
        for (const krNewCar* car : cars)
            travelled += car->chassisBody.GetPosition().Length();
        if (!cars.empty())
            state.counters["mean distance from centre"] = double(travelled) / double(cars.size());
        std::printf(
            "%s: %.1f simulated s per wall-clock s; budget 1.0 (real time); ratio %.1fx (goal 100x)\n",
            withCars ? "demo race, 8 AI cars" : "demo level, no cars", rate, rate);
    }
}

void Ours(benchmark::State& state)
{
    StepDemo(state, true);
}

void Baseline(benchmark::State& state)
{
    StepDemo(state, false);
}

BENCHMARK(Ours)
    ->Name("demo race, 120 simulated s/ours")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline)
    ->Name("demo race, 120 simulated s/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
