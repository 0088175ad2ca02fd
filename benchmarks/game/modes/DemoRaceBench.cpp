// The demo's whole race as the run command races it, windowless and on one
// core ("MulticorePhysics" off): the demo mission started by a game context,
// its eight cars made on the grid, the rush start's countdown, three laps
// through the course's gates with the race drivers, the finish line's
// standings and the demo's own HUD scripts, the game layer updated a fixed
// step of 1/60 s a frame until the finish line ends the race. Printed beside
// it: the same mission without players stepped as long, what the race costs
// on top of the world. The figure that matters is simulated seconds per wall-clock
// second against the fixed-step budget of real time (sixty steps a second):
// goal at least 100 times real time.
#include "benchmarks/support/DemoRaceScripts.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krRandom.h"
#include "game/root/context/krSinglePlayerGame.h"
#include "game/root/layer/krGameLayer.h"
#include "tests/game/modes/krDemoRaceRig.h"

#include <chrono>
#include <cstdio>

namespace
{

constexpr size_t kDemoCars = 8;
constexpr float kDemoRaceStep = 1.0f / 60.0f;
// More than three laps take; the race ends before.
constexpr int kFrameLimit = 60 * 60 * 4;

// The race's length in simulated seconds, for the baseline to step as long.
double raceSeconds = 66.0;

// The demo mission raced by the listed players, a fixed step a frame until
// the race is over (or, for frames given, that many frames).
struct RaceFigures
{
    size_t cars;
    double simulated;
    double wall;
    bool over;
    // Why it did not end, when a script error says.
    std::string why;
};

RaceFigures RaceDemo(bool withPlayers, int frameCount)
{
    demorace::DemoRaceRig demo(mission::DemoMission(), bench::DemoRaceScripts(), kDemoCars);
    demo.rig.Set(u"FixedFPS", u"60");
    if (withPlayers) AppendSinglePlayerSetups(demo.rig.context.playerSetups);
    SeedRandom(7);
    const auto begin = std::chrono::steady_clock::now();
    demo.Start();
    krGameLayer* layer = demo.rig.Layer();
    int frames = 0;
    for (; layer && frames < frameCount && (!withPlayers || !bench::DemoRaceOver(demo.host)); ++frames)
        layer->Update(kDemoRaceStep);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const bool over = bench::DemoRaceOver(demo.host);
    return {demo.Cars().size(), double(frames) * double(kDemoRaceStep), wall, over,
            withPlayers && !over ? bench::FirstScriptError(demo.rig.console) : std::string()};
}

void DemoRaceOurs(benchmark::State& state)
{
    for (auto _ : state)
    {
        const RaceFigures race = RaceDemo(true, kFrameLimit);
        state.SetIterationTime(race.wall);
        raceSeconds = race.simulated;
        const double rate = race.simulated / race.wall;
        state.counters["cars"] = double(race.cars);
        state.counters["simulated s"] = race.simulated;
        state.counters["sim s per wall s"] = rate;
        std::printf(
            "whole demo race, %zu cars: %.1f simulated s in %.2f wall s, %.1f simulated s per wall-clock "
            "s; budget 1.0 (real time); ratio %.1fx (goal 100x)%s%s\n",
            race.cars, race.simulated, race.wall, rate, rate, race.over ? "" : "; THE RACE DID NOT END",
            race.why.c_str());
        if (race.cars != kDemoCars || !race.over)
            return state.SkipWithError(("the race did not run to its end" + race.why).c_str());
    }
}

// The same mission and level without players, stepped as long as the race
// lasted: what the world costs without the cars.
void DemoRaceBaseline(benchmark::State& state)
{
    for (auto _ : state)
    {
        const RaceFigures empty = RaceDemo(false, int(raceSeconds / double(kDemoRaceStep)));
        if (empty.simulated <= 0.0) return state.SkipWithError("the mission did not load");
        state.SetIterationTime(empty.wall);
        state.counters["sim s per wall s"] = empty.simulated / empty.wall;
        std::printf("demo mission without players: %.1f simulated s per wall-clock s\n",
                    empty.simulated / empty.wall);
    }
}

BENCHMARK(DemoRaceOurs)
    ->Name("whole demo race/ours")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(DemoRaceBaseline)
    ->Name("whole demo race/baseline")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
