// One console line, formatted and delivered to a sink, against snprintf of the
// same line into a buffer.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/console/krConsoleHub.h"

#include <cstdio>

namespace
{

// Only the delivered character count is kept, so that the benchmark can tell afterwards that the
// lines reached the sink.
class CountingSink : public krConsoleSink
{
public:
    void Output(const krString& text) override { characters += text.Length(); }
    int64_t characters = 0;
};

void HubLine(benchmark::State& state)
{
    krConsoleHub hub;
    CountingSink sink;
    // The sink is registered by pointer and removed before the function ends. sink is destroyed
    // before hub, so the hub never holds it past its lifetime.
    hub.AddSink(&sink);
    const krString name(u"Vehicles\\Muscle\\Body.KRM");
    int32_t count = 1234;
    double seconds = 0.0625;
    for (auto _ : state)
    {
        // Passing count through DoNotOptimize each iteration stops the compiler from folding the
        // formatting of a constant.
        benchmark::DoNotOptimize(count);
        // The hub takes the name as a krString, while the baseline takes the same name as a plain
        // char string.
        krConsoleHub::Printf(&hub, "Loaded %ls: %d vertices in %.3f s (%S)", name, count, seconds, "cached");
    }
    hub.RemoveSink(&sink);
    // If nothing reached the sink, nothing was formatted, and the timing is reported as skipped.
    if (sink.characters == 0) state.SkipWithError("no line reached the sink");
}

void SnprintfLine(benchmark::State& state)
{
    // 4096 bytes is far longer than either line, so snprintf never truncates.
    char buffer[4096];
    const char* name = "Vehicles\\Muscle\\Body.KRM";
    int32_t count = 1234;
    double seconds = 0.0625;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(count);
        std::snprintf(buffer, sizeof buffer, "Loaded %s: %d vertices in %.3f s (%s)", name, count, seconds,
                      "cached");
        benchmark::DoNotOptimize(buffer);
    }
}

// With a single integer in the line, this pair mostly measures the fixed cost of each call.
void HubShortLine(benchmark::State& state)
{
    krConsoleHub hub;
    CountingSink sink;
    hub.AddSink(&sink);
    int32_t count = 7;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(count);
        krConsoleHub::Printf(&hub, "Step %d", count);
    }
    hub.RemoveSink(&sink);
    if (sink.characters == 0) state.SkipWithError("no line reached the sink");
}

void SnprintfShortLine(benchmark::State& state)
{
    char buffer[4096];
    int32_t count = 7;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(count);
        std::snprintf(buffer, sizeof buffer, "Step %d", count);
        benchmark::DoNotOptimize(buffer);
    }
}

BENCHMARK(HubLine)->Name("console line: text, integer, float, string/ours");
BENCHMARK(SnprintfLine)->Name("console line: text, integer, float, string/baseline");
BENCHMARK(HubShortLine)->Name("short console line/ours");
BENCHMARK(SnprintfShortLine)->Name("short console line/baseline");

} // namespace

RUVEX_BENCHMARK_MAIN();
