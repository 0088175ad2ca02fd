#pragma once
// Google Benchmark reporter that pairs every "<case>/ours" run with the
// "<case>/baseline" run of the same program and prints both times and their
// ratio once all runs are done, so each figure is read beside the baseline
// measured in the same run; with --benchmark_repetitions, the medians.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bench
{

class PairedReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Figure
    {
        double time = -1;
        bool median = false;
    };
    struct Pair
    {
        Figure ours;
        Figure baseline;
        std::string unit;
    };
    std::map<std::string, Pair> pairs_;
};

// Runs every registered benchmark with the paired reporter; use as main().
int RunPaired(int argc, char** argv);

} // namespace bench

#define RUVEX_BENCHMARK_MAIN()                                                                               \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        return bench::RunPaired(argc, argv);                                                                 \
    }
