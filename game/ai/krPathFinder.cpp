/*
 * Runs A* over the car net's node links. Search seeds the heap with the start record, then
 * repeatedly takes an open record through TakeNextRecord and expands it; Expand stores new records
 * in the fixed store and indexes them by node in table_. A query ends at the first generated node
 * within 0.1 of a goal or when the heap empties, and each public query ends with Clear, so only
 * result outlives it.
 */
#include "game/ai/krPathFinder.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krRandom.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>
#include <cmath>

namespace
{

// The cost of the link, or a negative value when it climbs too steeply.
float LinkCost(const krNetNode& from, const krNetNode& to)
{
    const float dx = to.Position.x - from.Position.x;
    const float dy = to.Position.y - from.Position.y;
    const float dz = to.Position.z - from.Position.z;
    const float flat = dx * dx + dz * dz;
    // Rising more than it runs horizontally fails: dy 10 over a flat distance of 5 is refused,
    // while any descent is allowed.
    if (dy > 0.0f && dy * dy > flat) return -1.0f;
    const float length = std::sqrt(flat);
    return to.Enabled ? length : length * 1.5f;
}

} // namespace

krPathFinder::krPathFinder()
    : table_(kRecordCapacity), storage_(std::make_unique<krPathRecord[]>(kRecordCapacity))
{
    heap_.Reserve(kRecordCapacity);
}

krPathFinder::~krPathFinder() = default;

float krPathFinder::DistanceToGoals(std::span<const krNetNode* const> goals, const krNetNode& node)
{
    // Squared distances; with no goals, or only null ones, the result is sqrt(1e16) = 1e8.
    float best = 1e16f;
    for (const krNetNode* goal : goals)
    {
        if (!goal) continue;
        const float dx = goal->Position.x - node.Position.x;
        const float dz = goal->Position.z - node.Position.z;
        best = std::min(best, dx * dx + dz * dz);
    }
    return std::sqrt(best);
}

float krPathFinder::FindPath(std::span<const krNetNode* const> goals, const krNetNode* start,
                             krNetNodeList& path)
{
    KR_ASSERT_MAIN_THREAD();
    path.clear();
    const bool found = Search(goals, start);
    if (found)
    {
        // The chain must be walked before Clear, which lets the next query reuse these records.
        for (const krPathRecord* record = &result; record; record = record->parent)
            path.push_back(record->node);
        std::reverse(path.begin(), path.end());
    }
    Clear();
    return found ? result.g : kNoPath;
}

float krPathFinder::FindPath(const krNetNode* goal, const krNetNode* start, krNetNodeList& path)
{
    return FindPath(std::span<const krNetNode* const>(&goal, 1), start, path);
}

float krPathFinder::FindPathToPoint(const krVertex& point, const krNetNode* start, krNetNodeList& path)
{
    if (!net || net->Nodes.GetCount() == 0)
    {
        path.clear();
        return kNoPath;
    }
    return FindPath(&net->Nodes[uint32_t(net->FindNearestNode(point))], start, path);
}

float krPathFinder::GetPathCost(std::span<const krNetNode* const> goals, const krNetNode* start)
{
    KR_ASSERT_MAIN_THREAD();
    const bool found = Search(goals, start);
    Clear();
    return found ? result.f : kNoPath;
}

bool krPathFinder::Search(std::span<const krNetNode* const> goals, const krNetNode* start)
{
    capacityReported_ = false;
    if (!start) return false;
    // The start node itself is never tested against the goals.
    const float h = DistanceToGoals(goals, *start);
    heap_.Push(Store({nullptr, 0.0f, h, start}));
    while (!heap_.Empty())
    {
        krPathRecord* current = TakeNextRecord();
        if (Expand(*current, goals)) return true;
    }
    return false;
}

krPathRecord* krPathFinder::TakeNextRecord()
{
    if (randomness > 0)
    {
        // k is capped at the heap's size and k - 2 records are set aside: k of 2 or less takes the
        // best, k = 4 sets two aside and takes the third best.
        const size_t k = std::min(size_t(RandomInt() % randomness), heap_.Size());
        for (size_t n = 2; n < k; ++n)
            setAside_.push_back(heap_.Pop());
    }
    krPathRecord* current = heap_.Pop();
    // A closed record is skipped by Expand and never reopened.
    current->closed = true;
    // Back before the expansion, so that its new records queue behind them.
    for (krPathRecord* record : setAside_)
        heap_.Push(record);
    setAside_.clear();
    return current;
}

bool krPathFinder::Expand(krPathRecord& current, std::span<const krNetNode* const> goals)
{
    for (const krNetNode* next : current.node->Links)
    {
        krPathRecord* known = table_.Find(next);
        if (known && known->closed) continue;
        const float cost = LinkCost(*current.node, *next);
        if (cost < 0.0f) continue;
        const float h = DistanceToGoals(goals, *next);
        const float g = current.g + cost;
        const float f = g + h;
        // The goal test runs when a node is generated, so the goal's record is never stored;
        // result's parent is the record being expanded.
        if (h < 0.1f)
        {
            result = {&current, g, f, next};
            return true;
        }
        if (!known)
        {
            if (stored_ == kRecordCapacity)
            {
                if (!capacityReported_)
                    krConsoleHub::Printf("Error in pathfinding! Reserved capacity exceeded");
                capacityReported_ = true;
                // Ends only this expansion: Search keeps taking queued records, every new node is
                // refused the same way, and the line prints once per query.
                return false;
            }
            heap_.Push(Store({&current, g, f, next}));
        }
        else if (known->f > f)
        {
            // A cheaper way to an open record re-parents it, and the heap is rebuilt since its f
            // dropped.
            known->parent = &current;
            known->g = g;
            known->f = f;
            heap_.Rebuild();
        }
    }
    return false;
}

krPathRecord* krPathFinder::Store(const krPathRecord& record)
{
    // No bound check here: Expand checks stored_ before storing, and the start record is the first
    // store after construction or a Clear.
    krPathRecord* stored = &storage_[stored_++];
    *stored = record;
    table_.Insert(stored);
    return stored;
}

void krPathFinder::Clear()
{
    setAside_.clear();
    heap_.Clear();
    table_.Clear();
    // The store's memory is kept and overwritten by the next query.
    stored_ = 0;
}
