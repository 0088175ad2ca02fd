/*
 * Reads the surface and foliage parameters every level object shares, taking the friction and
 * tyre-smoke defaults from the world render when there is one. Every float goes through
 * krFiniteParameter, so a missing or non-finite value becomes its fallback.
 */
#include "game/world/objects/krWorldObjectBase.h"

#include "engine/core/config/krPropertyTable.h"
#include "game/world/objects/krWorldRender.h"

#include <cmath>

float krFiniteParameter(const krPropertyTable& parameters, const char16_t* name, float fallback)
{
    const float value = parameters.Get(name).GetFloat(fallback);
    return std::isfinite(value) ? value : fallback;
}

void krWorldObjectBase::ReadParameters(const krPropertyTable& parameters)
{
    const krWorldSurfaceDefaults defaults =
        worldRender ? worldRender->surfaceDefaults : krWorldSurfaceDefaults{};
    softCollision = parameters.Get(u"SoftCollision").GetInt(0) != 0;
    surfFriction0 = krFiniteParameter(parameters, u"SurfFriction0", defaults.friction0);
    surfFriction1 = krFiniteParameter(parameters, u"SurfFriction1", defaults.friction1);
    surfSlowdown = krFiniteParameter(parameters, u"SurfSlowdown", 0.0f);
    surfBumpiness = krFiniteParameter(parameters, u"SurfBumpiness", 0.0f);
    // Scaled in two single-precision steps: a value of 10 gives 3.6, then 2.7.
    const float threshold = krFiniteParameter(parameters, u"SurfSlowdownTreshold", 0.0f) * kSlowdownScale[0];
    surfSlowdownThreshold = threshold * kSlowdownScale[1];
    tireSmokeIndex = parameters.Get(u"TireSmokeIndex").GetInt(defaults.tireSmokeIndex);
    // Foliage collision is on when the parameter is missing.
    foliageCollision = parameters.Get(u"FoliageCollision").GetInt(1) != 0;
    const krProperty& foliage = parameters.Get(u"FoliageEnabled");
    // FoliageEnabled present and non-zero opens all 32 mask bits; missing or 0 leaves only the low
    // 16.
    foliageMask = foliage.IsPresent() && foliage.GetInt(0) != 0 ? 0xFFFFFFFFu : 0x0000FFFFu;
}
