#pragma once
// Google Benchmark reporter that pairs every "<case>/ours" run with the
// "<case>/baseline" run of the same program and prints both times and their
// ratio once all runs are done, so each figure is read beside the baseline
// measured in the same run; with --benchmark_repetitions, the medians. A case
// whose set-up is refused stops with an error (state.SkipWithError): the
// reporter lists it and the program exits with status 1.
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
    // The cases that stopped with an error.
    size_t Failed() const { return failed_.size(); }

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
    std::map<std::string, std::string> failed_;
};

// Runs every registered benchmark with the paired reporter; use as main().
// 1 when a case stopped with an error (or an argument was not known).
int RunPaired(int argc, char** argv);

} // namespace bench

#define RUVEX_BENCHMARK_MAIN()                                                                               \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        return bench::RunPaired(argc, argv);                                                                 \
    }
