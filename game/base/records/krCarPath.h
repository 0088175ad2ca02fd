#pragma once
// The racing path of one checkpoint: a small directed graph of records over the
// car net, from the checkpoint's gate onward, that a car which passed the
// checkpoint and the race drivers follow. Records are only ever appended, so
// indices stay valid.
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <memory>
#include <vector>

struct krCarPathNode
{
    enum Flags : uint8_t
    {
        kChoosable = 1, // may be picked when a car chooses among branches
        kNetFlag = 2,   // bit 0 of the net node's flag byte
        kGateNode = 4,  // a gate node of the path's own checkpoint
        kEndNode = 8,   // a gate node of the next checkpoint
    };

    // The net node's position and its fourth word.
    krVertex position;
    // To the nearest gate node of the next checkpoint; 0 for an end node.
    float cost = 0.0f;
    // Indices of the successor records, preferred first.
    std::vector<int32_t> successors;
    uint8_t flags = kChoosable | kNetFlag;
};

struct krCarPath : std::vector<krCarPathNode>
{
    using std::vector<krCarPathNode>::vector;

    // The successor of the record that a choice picks: the choice modulo the
    // successor count, stepped back to the nearest choosable successor, the
    // first when none is. Null for a record without successors (a car past the
    // end of its path keeps its record) or a successor outside the path; a
    // negative choice counts as 0.
    static const krCarPathNode* GetNextNode(const krCarPathNode& record, const krCarPath& path,
                                            int32_t choice);
};

// A checkpoint and its racing path, as a car that passed it or a race that
// starts there holds them; the path is shared with the checkpoint, so it stays
// whole as long as anyone holds it. All empty for none.
struct krCheckpointPath
{
    // Entity id of the checkpoint.
    int32_t checkpoint = 0;
    std::shared_ptr<const krCarPath> nodes;
    // For each gate node of the checkpoint, the index of its record.
    std::shared_ptr<const std::vector<int32_t>> gateIndex;
};
