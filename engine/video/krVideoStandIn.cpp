/*
 * Clear stores its name in calls and its arguments in clears; a null colour is stored as a default
 * krColor.
 */
#include "engine/video/krVideoStandIn.h"
#include "engine/core/base/krRecentLog.h"

void krVideoStandIn::Clear(int32_t flags, const krColor* color, float depth, int32_t stencil)
{
    AppendRecent(calls, "Clear");
    AppendRecent(clears, {flags, color != nullptr ? *color : krColor{}, depth, stencil});
}
