// The racing paths built at level load: the ten checkpoints of a generated
// loop-and-fork course (LoopAndForkCourse.h) each find their gate nodes and
// grow their path to the next gate, on nets of 1,000 and 20,000 nodes, beside
// the same path-cost searches replayed alone on one path finder in the same
// run. The build is one search per node it examines and little else; goal: at
// most 1.2 times its searches.
#include "benchmarks/game/modes/LoopAndForkCourse.h"
#include "benchmarks/support/PairedReporter.h"
#include "engine/runtime/krEngine.h"
#include "game/modes/krRacingPath.h"

#include <memory>
#include <utility>
#include <vector>

namespace
{

struct Search
{
    std::vector<krNetNode*> goals;
    const krNetNode* start;
};

// Notes every path-cost search the build makes.
class RecordingBuilder : public krRacingPathBuilder
{
public:
    RecordingBuilder(krCheckpoint& owner, krCarNet& net, std::vector<Search>& searches)
        : krRacingPathBuilder(owner, net, krEngine::Global().GetFrameCounter()), searches_(searches)
    {
    }

protected:
    float PathCost(std::span<krNetNode* const> goals, const krNetNode& start) override
    {
        searches_.push_back({{goals.begin(), goals.end()}, &start});
        return krRacingPathBuilder::PathCost(goals, start);
    }

private:
    std::vector<Search>& searches_;
};

void BuildCourse(bench::LoopAndForkCourse& course)
{
    for (krCheckpoint* gate : course.gates)
    {
        // Found afresh, as a level's first pre-cache finds them.
        gate->gateNodes.clear();
        gate->closestGateNode = nullptr;
    }
    for (krCheckpoint* gate : course.gates)
        krRacingPathBuilder(*gate, *course.net, krEngine::Global().GetFrameCounter()).Build();
}

void RacingPathOurs(benchmark::State& state, int32_t nodes)
{
    bench::LoopAndForkCourse course(nodes);
    BuildCourse(course);
    for (const krCheckpoint* gate : course.gates)
        if (!gate->pathNodes || gate->pathNodes->size() == 0)
            return state.SkipWithError("a gate grew no racing path");
    for (auto _ : state)
        BuildCourse(course);
    size_t records = 0;
    for (const krCheckpoint* gate : course.gates)
        records += gate->pathNodes->size();
    state.counters["path records"] = double(records);
}

void RacingPathBaseline(benchmark::State& state, int32_t nodes)
{
    bench::LoopAndForkCourse course(nodes);
    std::vector<Search> searches;
    for (krCheckpoint* gate : course.gates)
        RecordingBuilder(*gate, *course.net, searches).Build();
    if (searches.empty()) return state.SkipWithError("the build made no search");
    krPathFinder finder;
    finder.net = course.net.get();
    for (auto _ : state)
        for (const Search& search : searches)
            benchmark::DoNotOptimize(finder.GetPathCost(search.goals, search.start));
    state.counters["searches"] = double(searches.size());
}

BENCHMARK_CAPTURE(RacingPathOurs, 1000, 1000)
    ->Name("racing paths, 1,000 nodes/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RacingPathBaseline, 1000, 1000)
    ->Name("racing paths, 1,000 nodes/baseline")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RacingPathOurs, 20000, 20000)
    ->Name("racing paths, 20,000 nodes/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RacingPathBaseline, 20000, 20000)
    ->Name("racing paths, 20,000 nodes/baseline")
    ->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
