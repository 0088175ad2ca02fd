#pragma once
// The A* search the drivers plan over a car net with. Distances are
// horizontal (x and z); a link climbing more steeply than 45 degrees is never
// taken, one into a disabled node costs half as much again; the search ends
// as soon as it generates a node within 0.1 units of a goal, and an optional
// randomness lets an expansion pass over some of the best open records. One
// query runs to completion in one call and leaves the finder empty; its
// working memory is a store of 4096 records reserved once and never grown.
// Main thread only, one query at a time.
#include "engine/core/base/krClass.h"
#include "game/ai/krPathHeap.h"
#include "game/ai/krPathNodeTable.h"
#include "game/ai/krPathRecord.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class krCarNet;
struct krNetNode;
struct krVertex;

// Nodes the caller owns: the goals of a query, or a path from its start node
// to the node that met the goal test.
using krNetNodeList = std::vector<const krNetNode*>;

class krPathFinder : public krMessageReceiver
{
    KR_CLASS(krPathFinder, krMessageReceiver)
public:
    static constexpr size_t kRecordCapacity = 4096;
    // The answer of a query that found no path.
    static constexpr float kNoPath = 1e10f;

    krPathFinder();
    ~krPathFinder() override;
    krPathFinder(const krPathFinder&) = delete;
    krPathFinder& operator=(const krPathFinder&) = delete;

    // The cost of the path found into path (start and goal node included),
    // or kNoPath with path empty.
    float FindPath(std::span<const krNetNode* const> goals, const krNetNode* start, krNetNodeList& path);
    float FindPath(const krNetNode* goal, const krNetNode* start, krNetNodeList& path);
    // To the node of the net nearest the point (krCarNet::FindNearestNode).
    float FindPathToPoint(const krVertex& point, const krNetNode* start, krNetNodeList& path);
    // The path's cost plus the last node's estimate (below 0.1), without a path.
    float GetPathCost(std::span<const krNetNode* const> goals, const krNetNode* start);

    // The horizontal distance to the nearest goal; 1e8 for no goals.
    static float DistanceToGoals(std::span<const krNetNode* const> goals, const krNetNode& node);

    // Set once by the owner before its first query.
    krCarNet* net = nullptr;
    // 0: plain best-first. Above 0: an expansion may take the (k - 1)-th best
    // open record, k drawn from 0 to randomness - 1.
    int32_t randomness = 0;
    // The record whose node ended the last successful search.
    krPathRecord result;

private:
    bool Search(std::span<const krNetNode* const> goals, const krNetNode* start);
    // Expands the record; true when a generated node met the goal test.
    bool Expand(krPathRecord& current, std::span<const krNetNode* const> goals);
    krPathRecord* TakeNextRecord();
    krPathRecord* Store(const krPathRecord& record);
    void Clear();

    krPathHeap heap_;
    krPathNodeTable table_;
    std::unique_ptr<krPathRecord[]> storage_;
    size_t stored_ = 0;
    std::vector<krPathRecord*> setAside_;
    // The capacity line is printed once per query.
    bool capacityReported_ = false;
};
