/*
 * Builds a factory whose devices each make a CPU rasteriser with the thread count they are given.
 */
#include "platform/gfxcpu/CpuFactory.h"

#include "platform/gfxcpu/Rasterizer.h"

namespace gfx::raster
{

Ref<Factory> CreateFactory(CapsProfile profile)
{
    return Factory::Create(profile, [](uint32_t threads) { return std::make_unique<Rasterizer>(threads); });
}

} // namespace gfx::raster
