/*
 * Collects Google Benchmark results into a paired table: the console reporter prints each run
 * first, then its time is filed under its case name and its side, "ours" or "baseline", taken from
 * the text after the last '/'. A median aggregate replaces any single-run figure, and later single
 * runs do not replace it. Finalize prints one line per complete pair with ours / baseline as the
 * ratio, then each stopped case with its error; RunPaired drives all this and turns any stopped
 * case into exit status 1.
 */
#include "benchmarks/support/PairedReporter.h"

#include <cstdio>

namespace bench
{

namespace
{

const char* UnitName(benchmark::TimeUnit unit)
{
    switch (unit)
    {
    case benchmark::kNanosecond:
        return "ns";
    case benchmark::kMicrosecond:
        return "us";
    case benchmark::kMillisecond:
        return "ms";
    case benchmark::kSecond:
        return "s";
    }
    // Reached only for a unit outside the four cases; the table then shows no unit.
    return "";
}

} // namespace

void PairedReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
        // With repetitions the median stands for the case; single runs count until it comes.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.error_occurred)
        {
            failed_[run.benchmark_name()] = run.error_message;
            continue;
        }
        if (run.run_type != Run::RT_Iteration && !median) continue;
        // The case's own name and arguments, without the suffixes that run options
        // (iterations, real time) add.
        std::string name = run.run_name.function_name;
        if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
        const auto slash = name.rfind('/');
        // A name with no '/' has no side and is ignored.
        if (slash == std::string::npos) continue;
        const std::string side = name.substr(slash + 1);
        // The entry is made before the side is checked; one that never gets both figures prints
        // nothing, because its time stays -1.
        Pair& pair = pairs_[name.substr(0, slash)];
        if (side != "ours" && side != "baseline") continue;
        Figure& figure = side == "ours" ? pair.ours : pair.baseline;
        if (figure.median && !median) continue;
        figure = {run.GetAdjustedRealTime(), median};
        pair.unit = UnitName(run.time_unit);
    }
}

void PairedReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-48s %14s %14s %8s\n", "case", "ours", "baseline", "ratio");
    for (const auto& [name, pair] : pairs_)
    {
        // Skips half-filled pairs and a zero baseline, which would divide by zero; e.g. 2 ms
        // against 8 ms prints 0.25x.
        if (pair.ours.time < 0 || pair.baseline.time <= 0) continue;
        std::printf("%-48s %11.3f %-2s %11.3f %-2s %7.2fx\n", name.c_str(), pair.ours.time, pair.unit.c_str(),
                    pair.baseline.time, pair.unit.c_str(), pair.ours.time / pair.baseline.time);
    }
    for (const auto& [name, why] : failed_)
        std::printf("%-48s STOPPED: %s\n", name.c_str(), why.c_str());
    std::fflush(stdout);
}

int RunPaired(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PairedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.Failed() == 0 ? 0 : 1;
}

} // namespace bench
