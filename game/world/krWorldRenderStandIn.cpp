#include "game/world/krWorldRenderStandIn.h"

#include "engine/core/scene/krPhaseMessages.h"

void krWorldRender::DrawPass(const krRenderContext& render, krVisibleSet*)
{
    calls.push_back("DrawPass " + std::to_string(render.pass));
}
