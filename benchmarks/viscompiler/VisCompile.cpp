// The visibility compile of generated cities without devices (the cpu
// occlusion raster), at 2, 4 and 8 threads (up to the core count) against
// one thread in the same run, for two city sizes. Each case keeps the fastest
// of a few compiles, as other work on the machine slows some. Each row shows
// the nodes computed per second; the threaded rows also the speed-up over one
// thread divided by the threads (goal: 0.8), whether their ".KRV" bytes are
// those of the one-thread compile (1 = yes), and the processor time of all
// threads over that of one thread (above 1: work added by threading; near 1
// with a low speed-up: the threads waited, or the cores were busy elsewhere).
#include "benchmarks/support/PairedReporter.h"
#include "tests/support/krVisCityRig.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr int32_t kCityBlocks[] = {3, 6};
constexpr int32_t kThreadCounts[] = {2, 4, 8};
constexpr int32_t kCompiles = 3;

struct OneThreadRun
{
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    std::vector<uint8_t> bytes;
};
std::map<int32_t, OneThreadRun> oneThreadRuns;

void CompileCity(benchmark::State& state, int32_t blocks, int32_t threads)
{
    VisCityRig city(blocks);
    int32_t nodes = 0;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    std::vector<uint8_t> bytes;
    bool bytesAgree = true;
    const OneThreadRun& one = oneThreadRuns[blocks];
    for (auto _ : state)
    {
        state.PauseTiming();
        nodes = city.Place();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();
        city.Compile(threads);
        const double cpu = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds == 0.0 || wall < seconds)
        {
            seconds = wall;
            cpuSeconds = cpu;
        }
        state.PauseTiming();
        bytes = city.Save();
        bytesAgree = bytesAgree && (threads == 1 || bytes == one.bytes);
        state.ResumeTiming();
        if (nodes == 0 || bytes.empty())
            return state.SkipWithError("the city placed no node or saved nothing");
    }
    state.counters["nodes/s"] = seconds > 0.0 ? double(nodes) / seconds : 0.0;
    if (threads == 1)
    {
        oneThreadRuns[blocks] = {seconds, cpuSeconds, bytes};
        return;
    }
    state.counters["speed-up/threads"] = seconds > 0.0 ? one.seconds / seconds / double(threads) : 0.0;
    state.counters["KRV agrees"] = bytesAgree ? 1.0 : 0.0;
    state.counters["cpu/one-thread cpu"] = one.cpuSeconds > 0.0 ? cpuSeconds / one.cpuSeconds : 0.0;
}

std::string CaseName(int32_t blocks, int32_t threads)
{
    return "vis compile of a " + std::to_string(blocks) + "x" + std::to_string(blocks) + " city at " +
           std::to_string(threads) + " threads";
}

// Each threaded run follows a one-thread run of the same city, its baseline.
const bool visCompileRegistered = []
{
    const int32_t cores = int32_t(std::max(1u, std::thread::hardware_concurrency()));
    for (const int32_t blocks : kCityBlocks)
        for (const int32_t threads : kThreadCounts)
        {
            if (threads > cores) continue;
            const std::string name = CaseName(blocks, threads);
            benchmark::RegisterBenchmark((name + "/baseline").c_str(),
                                         [blocks](benchmark::State& state) { CompileCity(state, blocks, 1); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(kCompiles);
            benchmark::RegisterBenchmark((name + "/ours").c_str(), [blocks, threads](benchmark::State& state)
                                         { CompileCity(state, blocks, threads); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(kCompiles);
        }
    return true;
}();

} // namespace

RUVEX_BENCHMARK_MAIN();
