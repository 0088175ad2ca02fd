#include "game/fx/environment/krEnvironmentRendererMakers.h"

#include "game/fx/environment/krAlphaBlend.h"
#include "game/fx/environment/krLightPlugin.h"
#include "game/fx/environment/krNewReflection.h"
#include "game/fx/environment/krRenderUtils.h"
#include "game/fx/environment/krTripleLightPlugin.h"
#include "game/world/makers/krWorldEntityMakers.h"

void RegisterEnvironmentRendererMakers()
{
    krWorldEntityMakers& makers = WorldEntityMakers();
    makers.renderUtils = [](krGameLayer* layer, krShaderParams* params) -> krMessageReceiver*
    { return new krRenderUtils(layer, params); };
    makers.alphaBlend = [](krShaderParams* params) -> krMessageReceiver* { return new krAlphaBlend(params); };
    makers.reflection = [](krGameLayer* layer, krShaderParams* params) -> krMessageReceiver*
    { return new krNewReflection(layer, params); };
    makers.streetLight = []() -> krWorldObjectPlugin* { return new krLightPlugin(); };
    makers.trafficLight = []() -> krWorldObjectPlugin* { return new krTripleLightPlugin(); };
}
