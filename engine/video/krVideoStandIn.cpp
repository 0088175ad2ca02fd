#include "engine/video/krVideoStandIn.h"

void krVideoStandIn::Clear(int32_t flags, const krColor* color, float depth, int32_t stencil)
{
    calls.push_back("Clear");
    clears.push_back({flags, color != nullptr ? *color : krColor{}, depth, stencil});
}
