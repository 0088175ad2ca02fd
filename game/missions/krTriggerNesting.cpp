#include "game/missions/krTriggerNesting.h"

#include "engine/core/console/krConsoleHub.h"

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
