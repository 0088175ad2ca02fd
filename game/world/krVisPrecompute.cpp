/*
 * PrepareOcclusionRendering hands every caller the same file-scope target object. The render-state
 * restore, node visibility and object collection functions take their arguments and change
 * nothing.
 */
#include "game/world/krVisPrecompute.h"

namespace
{
krOcclusionTargets StubTargets;
}

krOcclusionTargets* PrepareOcclusionRendering(krRacingScene&)
{
    return &StubTargets;
}

void RestoreOcclusionRenderState(krRacingScene&) {}

void ComputeNodeVisibility(krRacingScene&, krVisNode*, bool, const krVertex&,
                           const std::vector<krMessageReceiver*>*)
{
}

void CollectVisibleObjects(krRacingScene&, krVisNode*, bool, const krVertex&, const krQuaternion&, float, float,
                           const std::vector<krMessageReceiver*>*)
{
}
