#include "game/camera/krCameraVariables.h"

#include "engine/core/config/krVariables.h"

#include <cmath>

namespace
{
float FiniteVariable(const char16_t* name, float defaultValue)
{
    const float value = krVariables.Get(name).GetFloat(defaultValue);
    return std::isfinite(value) ? value : defaultValue;
}
} // namespace

krCameraVariables krCameraVariables::Read()
{
    const krCameraVariables defaults;
    krCameraVariables read;
    read.aspectRatio = FiniteVariable(u"AspectRatio", defaults.aspectRatio);
    read.fovPos = FiniteVariable(u"FOVPos", defaults.fovPos);
    read.fovPosBase = FiniteVariable(u"FOVPosBase", defaults.fovPosBase);
    read.modeLerp = FiniteVariable(u"ModeLerp", defaults.modeLerp);
    return read;
}
