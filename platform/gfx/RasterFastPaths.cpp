/*
 * Offers no specialised span routine: every program gets a null routine.
 */
#include "platform/gfx/RasterFastPaths.h"

namespace gfx::raster
{

SpanRoutine ChooseFastPath(const Program& /*program*/)
{
    return nullptr;
}

} // namespace gfx::raster
