#pragma once
// How a checkpoint's pre-cache ties the course to the AI's car net. The
// checkpoint finds its gate nodes; a checkpoint that links to the finish line
// becomes the race's start checkpoint and continues through the finish's lap
// links; in the race game types it grows its racing path to the gate nodes of
// each next checkpoint; and for every link it keeps the net's path from its
// gate to the linked entity.
//
// The racing path grows from each gate node along the net, depth first, the
// net's links in order. A node that leads no further from the next gate than
// the node before it (by the path finder's cost to the nearest of the next
// gate's nodes) gets a record once; a node already claimed becomes another
// successor of the record reaching it, unless that would lead away from the
// gate; a node of the next gate ends the path. Successor lists keep end
// records first, then choosable records by rising cost, then the others.
#include "game/ai/krPathFinder.h"

#include <cstdint>
#include <span>
#include <vector>

class krCarNet;
class krCheckpoint;
struct krCarPath;
struct krNetNode;

class krRacingPathBuilder
{
public:
    // The path's new records are claimed in this engine frame: marks of an
    // earlier frame count as absent.
    krRacingPathBuilder(krCheckpoint& owner, krCarNet& net, int32_t frame);
    virtual ~krRacingPathBuilder() = default;
    krRacingPathBuilder(const krRacingPathBuilder&) = delete;
    krRacingPathBuilder& operator=(const krRacingPathBuilder&) = delete;

    // All of it, into empty lists: a repeated pre-cache builds afresh.
    void Build();
    // Adds the path from each of the owner's gate nodes to the next gate.
    void BuildPathTo(krCheckpoint& next);
    // Grows the path on from a node that has its record, towards the goals.
    void ExpandPath(krNetNode& from, std::span<krNetNode* const> goals);

    // A path that reaches no goal costs this.
    static constexpr float kUnreachable = krPathFinder::kNoPath;

protected:
    // The path finder's cost from the node to the nearest goal.
    virtual float PathCost(std::span<krNetNode* const> goals, const krNetNode& start);

private:
    // Marks the node as the owner's record of that index, in this frame.
    void Claim(krNetNode& node, int32_t index);
    int32_t AppendRecord(const krNetNode& node, float cost, uint8_t flags);
    // Forgets the owner's marks of an earlier build in this frame, whose
    // indices name records of the lists a rebuild replaces.
    void ClearOwnMarks();

    krCarPath& Path();

    krCheckpoint& owner_;
    krCarNet& net_;
    int32_t frame_;
    krPathFinder& finder_;
};

// Puts the record's index into the successor list of record `into` at its
// place: a choosable record before the first that is not choosable or costs
// more; another after every choosable record, before the first that costs
// more; otherwise at the end. (End records go to the front as they are made.)
void InsertSuccessor(krCarPath& path, int32_t into, int32_t index);
