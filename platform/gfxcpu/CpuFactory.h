#pragma once
// A factory whose devices draw what no backend takes on the CPU rasteriser.
#include "platform/gfx/Factory.h"

namespace gfx::raster
{

Ref<Factory> CreateFactory(CapsProfile profile = CapsProfile::ShaderModel3);

} // namespace gfx::raster
