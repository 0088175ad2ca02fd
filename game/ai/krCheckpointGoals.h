#pragma once
// The goal nodes of a race checkpoint: the car-net nodes inside its gate, which
// race drivers plan towards. Checkpoints belong to the race modes, a rung above
// the drivers, so the modes install the lookup at start-up.
#include <vector>

class krMessageReceiver;
struct krNetNode;

using krCheckpointGoalLookup = const std::vector<krNetNode*>* (*)(const krMessageReceiver& entity);

// Replaces the lookup; null removes it.
void SetCheckpointGoalLookup(krCheckpointGoalLookup lookup);
// The checkpoint's goal nodes (empty for a checkpoint that found none yet);
// null for null, for any entity that is not a checkpoint, and before the race
// modes installed their lookup.
const std::vector<krNetNode*>* FindCheckpointGoals(const krMessageReceiver* entity);
