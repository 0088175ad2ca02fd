/*
 * Keeps the single installed checkpoint lookup in a file-level pointer and forwards each query to
 * it, answering null when it is absent.
 */
#include "game/ai/krCheckpointGoals.h"

namespace
{
krCheckpointGoalLookup installedLookup = nullptr;
} // namespace

void SetCheckpointGoalLookup(krCheckpointGoalLookup lookup)
{
    installedLookup = lookup;
}

const std::vector<krNetNode*>* FindCheckpointGoals(const krMessageReceiver* entity)
{
    return entity && installedLookup ? installedLookup(*entity) : nullptr;
}
