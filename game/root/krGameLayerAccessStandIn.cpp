#include "game/root/krGameLayerAccessStandIn.h"

namespace
{
krShaderParams* s_shaderParams = nullptr;
krScheduler* s_scheduler = nullptr;
} // namespace

void SetGameLayerAccessStandIn(krShaderParams* shaderParams, krScheduler* scheduler)
{
    s_shaderParams = shaderParams;
    s_scheduler = scheduler;
}

krShaderParams* GetGameLayerShaderParams()
{
    return s_shaderParams;
}

krScheduler* GetGameLayerScheduler()
{
    return s_scheduler;
}
