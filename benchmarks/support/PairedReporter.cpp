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
    return "";
}

} // namespace

void PairedReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
        if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
        std::string name = run.benchmark_name();
        // Wall-clock runs of threaded code carry the time type after the side.
        const std::string realTime = "/real_time";
        if (name.size() > realTime.size() && name.ends_with(realTime))
            name.resize(name.size() - realTime.size());
        const auto slash = name.rfind('/');
        if (slash == std::string::npos) continue;
        const std::string side = name.substr(slash + 1);
        Pair& pair = pairs_[name.substr(0, slash)];
        pair.unit = UnitName(run.time_unit);
        const double time = run.GetAdjustedRealTime();
        if (side == "ours") pair.ours = time;
        if (side == "baseline") pair.baseline = time;
    }
}

void PairedReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::printf("\n%-48s %14s %14s %8s\n", "case", "ours", "baseline", "ratio");
    for (const auto& [name, pair] : pairs_)
    {
        if (pair.ours < 0 || pair.baseline <= 0) continue;
        std::printf("%-48s %11.3f %-2s %11.3f %-2s %7.2fx\n", name.c_str(), pair.ours, pair.unit.c_str(),
                    pair.baseline, pair.unit.c_str(), pair.ours / pair.baseline);
    }
    std::fflush(stdout);
}

int RunPaired(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    PairedReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
