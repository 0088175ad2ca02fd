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
    makers.renderUtils = [](krGameLayer* layer, krShaderParams* params) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krRenderUtils>(layer, params); };
    makers.alphaBlend = [](krShaderParams* params) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krAlphaBlend>(params); };
    makers.reflection = [](krGameLayer* layer, krShaderParams* params) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krNewReflection>(layer, params); };
    makers.streetLight = []() -> krWorldObjectPlugin* { return new krLightPlugin(); };
    makers.trafficLight = []() -> krWorldObjectPlugin* { return new krTripleLightPlugin(); };
}
