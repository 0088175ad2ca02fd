#include "game/missions/krTriggerNesting.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"

namespace
{
int32_t nestingDepth = 0;
// Set when a chain hit the cap; everything nested in it is refused until the
// outermost level has left.
bool nestingStopped = false;
} // namespace

krTriggerNesting::krTriggerNesting(int32_t nodeId)
{
    if (nestingStopped) return;
    if (nestingDepth >= kMaxDepth)
    {
        nestingStopped = true;
        krConsoleHub::Printf("^1Mission loop at node %d", nodeId);
        return;
    }
    ++nestingDepth;
    entered_ = true;
}

krTriggerNesting::~krTriggerNesting()
{
    if (!entered_) return;
    if (--nestingDepth == 0) nestingStopped = false;
}

int32_t krTriggerNesting::Depth()
{
    return nestingDepth;
}

krTriggerFiringScope::krTriggerFiringScope(krScene* scene, int32_t nodeId)
    : nesting_(nodeId), scene_(nesting_.Entered() ? scene : nullptr)
{
    if (scene_) scene_->BeginIteration();
}

krTriggerFiringScope::~krTriggerFiringScope()
{
    if (scene_) scene_->EndIteration();
}
