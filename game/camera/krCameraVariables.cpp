/*
 * Reads the camera's four configuration variables, each falling back to its member default when
 * unset or not finite.
 */
#include "game/camera/krCameraVariables.h"

#include "engine/core/config/krPropertyTable.h"

#include <cmath>

namespace
{
float FiniteVariable(const krPropertyTable& settings, const char16_t* name, float defaultValue)
{
    const float value = settings.Get(name).GetFloat(defaultValue);
    // NaN and infinities fail isfinite and give the default.
    return std::isfinite(value) ? value : defaultValue;
}
} // namespace

krCameraVariables krCameraVariables::Read(const krPropertyTable& settings)
{
    // A default-built struct supplies each fallback, so the defaults are set only by the header's
    // initialisers.
    const krCameraVariables defaults;
    krCameraVariables read;
    read.aspectRatio = FiniteVariable(settings, u"AspectRatio", defaults.aspectRatio);
    read.fovPos = FiniteVariable(settings, u"FOVPos", defaults.fovPos);
    read.fovPosBase = FiniteVariable(settings, u"FOVPosBase", defaults.fovPosBase);
    read.modeLerp = FiniteVariable(settings, u"ModeLerp", defaults.modeLerp);
    return read;
}
