// The benchmarks' reporter: a case whose set-up is refused makes the program
// end with status 1, so that a benchmark that would measure nothing stops.
#include "benchmarks/support/PairedReporter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
void Measured(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(state.iterations());
}

void Refused(benchmark::State& state)
{
    return state.SkipWithError("the set-up was refused");
}

int RunBenchmarks(const std::string& filter)
{
    std::vector<std::string> texts = {"bench", "--benchmark_filter=" + filter, "--benchmark_min_time=0.001"};
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    int argc = int(argv.size());
    return bench::RunPaired(argc, argv.data());
}

TEST(PairedReporter, ARefusedSetUpEndsTheProgramWithAnError)
{
    benchmark::RegisterBenchmark("reporter case/ours", Measured)->Iterations(3);
    benchmark::RegisterBenchmark("reporter case/baseline", Measured)->Iterations(3);
    benchmark::RegisterBenchmark("refused case/ours", Refused)->Iterations(3);
    EXPECT_EQ(RunBenchmarks("reporter case"), 0);
    EXPECT_EQ(RunBenchmarks("case"), 1);
}
} // namespace
