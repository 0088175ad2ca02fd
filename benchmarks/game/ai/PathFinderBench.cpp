// FindPath corner to corner across generated grid nets of 1,024 and 4,096
// nodes (every fifth node, chosen by a seeded draw, disabled) beside a
// textbook A* over the same nets and costs: a priority queue with lazy
// deletion and arrays indexed by node. The path finder's tie rules rebuild its
// whole heap on each decrease; goal: at most 4 times the textbook at 4,096.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/math/krRandom.h"
#include "game/ai/krPathFinder.h"
#include "tests/game/ai/krAITestNets.h"

#include <cmath>
#include <memory>
#include <queue>
#include <vector>

namespace
{

std::unique_ptr<krCarNet> GridNet(int32_t side)
{
    // Seeding before the draws makes every build disable the same nodes, so both searches run on
    // identical nets.
    std::vector<krLevelCarNode> records = GridRecords(side, side, 10.0f);
    SeedRandom(7);
    // Skips the first and last records, which are the search endpoints, so those two are never
    // disabled; each other node is disabled when the draw is divisible by 5.
    for (size_t i = 1; i + 1 < records.size(); ++i)
        if (RandomInt() % 5 == 0) records[i].enabled = 0;
    return MakeCarNet(records);
}

float Cost(const krNetNode& from, const krNetNode& to)
{
    const float dx = to.Position.x - from.Position.x;
    const float dy = to.Position.y - from.Position.y;
    const float dz = to.Position.z - from.Position.z;
    // A link that climbs more than it runs horizontally is unusable (−1). For example, dx 3, dz 0,
    // dy 4 gives 16 > 9.
    if (dy > 0.0f && dy * dy > dx * dx + dz * dz) return -1.0f;
    const float length = std::sqrt(dx * dx + dz * dz);
    // The cost is the horizontal length, raised by half when entering a disabled node: a 10-long
    // link costs 15. Disabled nodes are therefore dearer, not forbidden.
    return to.Enabled ? length : length * 1.5f;
}

float Estimate(const krNetNode& node, const krNetNode& goal)
{
    const float dx = goal.Position.x - node.Position.x;
    const float dz = goal.Position.z - node.Position.z;
    // Straight horizontal distance: no link costs less than its horizontal length, so this never
    // overestimates and is consistent, which lets the search stop once the goal is popped.
    return std::sqrt(dx * dx + dz * dz);
}

// The textbook search: arrays indexed by node, a queue that keeps stale
// entries and skips them when they come out.
class TextbookAStar
{
public:
    // Arrays are sized once by node count and reused by every search.
    explicit TextbookAStar(const krCarNet& net)
        : net_(net), g_(net.Nodes.GetCount()), parent_(net.Nodes.GetCount()), closed_(net.Nodes.GetCount())
    {
    }

    float FindPath(uint32_t start, uint32_t goal, std::vector<uint32_t>& path)
    {
        // 1e30 stands for "not reached yet"; both arrays are reset so each call starts fresh.
        std::fill(g_.begin(), g_.end(), 1e30f);
        std::fill(closed_.begin(), closed_.end(), 0);
        using Entry = std::pair<float, uint32_t>;
        // A min-heap on (estimate, node); equal estimates come out with the lower node index
        // first.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        const krNetNode& target = net_.Nodes[goal];
        g_[start] = 0.0f;
        parent_[start] = start;
        open.push({Estimate(net_.Nodes[start], target), start});
        while (!open.empty())
        {
            const uint32_t current = open.top().second;
            open.pop();
            // A node can be queued several times as its g falls; only the first pop counts, and
            // later entries are skipped.
            if (closed_[current]) continue;
            closed_[current] = 1;
            if (current == goal) break;
            const krNetNode& node = net_.Nodes[current];
            for (const krNetNode* link : node.Links)
            {
                // Node index is recovered as the link's offset from the first node, so links must
                // point into Nodes.
                const uint32_t next = uint32_t(link - &net_.Nodes[0]);
                const float cost = Cost(node, *link);
                if (closed_[next] || cost < 0.0f) continue;
                const float g = g_[current] + cost;
                // Only a strictly cheaper route replaces the old one, which pushes a fresh entry
                // rather than updating the heap.
                if (g >= g_[next]) continue;
                g_[next] = g;
                parent_[next] = current;
                open.push({g + Estimate(*link, target), next});
            }
        }
        path.clear();
        // Goal never closed: kNoPath is returned, with the path left empty.
        if (!closed_[goal]) return krPathFinder::kNoPath;
        // Walks parents from goal back to start, so the path is stored goal first and includes
        // both ends.
        for (uint32_t node = goal; node != start; node = parent_[node])
            path.push_back(node);
        path.push_back(start);
        return g_[goal];
    }

private:
    const krCarNet& net_;
    std::vector<float> g_;
    std::vector<uint32_t> parent_;
    std::vector<uint8_t> closed_;
};

void PathFinderOurs(benchmark::State& state, int32_t side)
{
    const std::unique_ptr<krCarNet> net = GridNet(side);
    krPathFinder finder;
    finder.net = net.get();
    krNetNodeList path;
    const krNetNode* start = &net->Nodes[0];
    const krNetNode* goal = &net->Nodes[net->Nodes.GetCount() - 1];
    // Checks the grid size and that a non-empty path exists before timing, so a broken net fails
    // instead of timing an early exit.
    if (net->Nodes.GetCount() != uint32_t(side * side) ||
        finder.FindPath(goal, start, path) == krPathFinder::kNoPath || path.size() == 0)
        return state.SkipWithError("no path across the grid");
    for (auto _ : state)
        benchmark::DoNotOptimize(finder.FindPath(goal, start, path));
    // Length of the path from the last search, for comparison with the textbook side.
    state.counters["nodes on path"] = double(path.size());
}

void Textbook(benchmark::State& state, int32_t side)
{
    const std::unique_ptr<krCarNet> net = GridNet(side);
    TextbookAStar search(*net);
    std::vector<uint32_t> path;
    // Same check as the path finder side: no timing without a path between first and last node.
    if (search.FindPath(0, net->Nodes.GetCount() - 1, path) == krPathFinder::kNoPath)
        return state.SkipWithError("no path across the grid");
    for (auto _ : state)
        benchmark::DoNotOptimize(search.FindPath(0, net->Nodes.GetCount() - 1, path));
    state.counters["nodes on path"] = double(path.size());
}

BENCHMARK_CAPTURE(PathFinderOurs, 32, 32)
    ->Name("FindPath, 1,024-node grid/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Textbook, 32, 32)
    ->Name("FindPath, 1,024-node grid/baseline")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PathFinderOurs, 64, 64)
    ->Name("FindPath, 4,096-node grid/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Textbook, 64, 64)
    ->Name("FindPath, 4,096-node grid/baseline")
    ->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
