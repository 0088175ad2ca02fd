// The race standings: eight racers driving round a generated loop-and-fork
// course of 5,000 nodes (LoopAndForkCourse.h), each heading for the next gate;
// krFinish::OnUpdate averaged over 600 steps of 1/60 s, beside
// one FindPath across the whole net (a main node to the one opposite) in the
// same run. Each racer is measured every fifth of a second; goal: a step costs
// at most one such search.
#include "benchmarks/game/modes/LoopAndForkCourse.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/runtime/krEngine.h"
#include "game/modes/krFinish.h"
#include "game/modes/krRacingPath.h"
#include "tests/game/car/krCarInternals.h"

#include <chrono>
#include <vector>

namespace
{

constexpr int32_t kRaceStandingsNodes = 5000;
constexpr int32_t kMainNodes = kRaceStandingsNodes / 5 * 4;
constexpr int32_t kRacers = 8;
constexpr int32_t kRaceStandingsSteps = 600;

void RaceStandingsOurs(benchmark::State& state)
{
    bench::LoopAndForkCourse course(kRaceStandingsNodes);
    for (krCheckpoint* gate : course.gates)
        krRacingPathBuilder(*gate, *course.net, krEngine::Global().GetFrameCounter()).Build();
    course.host.RunUtf8(0, "function HUD_UpdateRaceData(car, progress, distanceToGo, gap) end");
    krFinish* finish = course.Add<krFinish>();
    TestTargets* field = course.Add<TestTargets>();
    std::vector<TestRaceCar*> cars;
    for (int32_t i = 0; i < kRacers; ++i)
    {
        cars.push_back(course.Car());
        field->ids.push_back(cars.back()->GetEntityId());
    }
    finish->racerSources = {field->GetEntityId()};
    finish->Start();
    course.Update(*finish, 1.0f / 60.0f);
    if (finish->racers.size() != size_t(kRacers))
        return state.SkipWithError("the finish line took no racers");
    constexpr int32_t kPerGate = kMainNodes / bench::LoopAndForkCourse::kGates;
    int32_t step = 0;
    for (auto _ : state)
    {
        // Each racer a node further every fourth step, heading for the gate
        // after its place.
        for (int32_t i = 0; i < kRacers; ++i)
        {
            const int32_t at = (i * kMainNodes / kRacers + step / 4) % kMainNodes;
            cars[size_t(i)]->at = course.MainNode(at);
            const size_t next = size_t(at / kPerGate + 1) % course.gates.size();
            krCarInternals::Race(*cars[size_t(i)]).checkpointTargets = {course.gates[next]->GetEntityId()};
        }
        ++step;
        // Only the finish line's update is timed.
        const auto begin = std::chrono::steady_clock::now();
        course.Update(*finish, 1.0f / 60.0f);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    }
    state.counters["racers"] = double(finish->racers.size());
}

void RaceStandingsBaseline(benchmark::State& state)
{
    bench::LoopAndForkCourse course(kRaceStandingsNodes);
    krPathFinder finder;
    finder.net = course.net.get();
    krNetNodeList route;
    const krNetNode* start = course.Node(0);
    const krNetNode* goal = course.Node(kMainNodes / 2);
    if (finder.FindPath(goal, start, route) == krPathFinder::kNoPath)
        return state.SkipWithError("no path across the course");
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.FindPath(goal, start, route));
    state.counters["route nodes"] = double(route.size());
}

BENCHMARK(RaceStandingsOurs)
    ->Name("standings, 8 racers on 5,000 nodes, a step/ours")
    ->UseManualTime()
    ->Iterations(kRaceStandingsSteps)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(RaceStandingsBaseline)
    ->Name("standings, 8 racers on 5,000 nodes, a step/baseline")
    ->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
