/*
 * Installs creation lambdas into the shared world entity maker table, so the world can make
 * environment renderers and light plugins through it. The render utilities, alpha blend and
 * reflection makers return owning pointers as message receivers, and the alpha blend gets only the
 * game's video. The street and traffic light makers return plain pointers made with new.
 */
#include "game/fx/environment/krEnvironmentRendererMakers.h"

#include "game/base/krRunningGame.h"
#include "game/fx/environment/krAlphaBlend.h"
#include "game/fx/environment/krLightPlugin.h"
#include "game/fx/environment/krNewReflection.h"
#include "game/fx/environment/krRenderUtils.h"
#include "game/fx/environment/krTripleLightPlugin.h"
#include "game/world/makers/krWorldEntityMakers.h"

// Each call overwrites whatever these five slots held before.
void RegisterEnvironmentRendererMakers()
{
    krWorldEntityMakers& makers = WorldEntityMakers();
    makers.renderUtils = [](krRunningGame& game, krGameLayer* layer,
                            krShaderParams* params) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krRenderUtils>(game, layer, params); };
    makers.alphaBlend = [](krRunningGame& game, krShaderParams* params) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krAlphaBlend>(game.GetVideo(), params); };
    makers.reflection = [](krRunningGame& game, krGameLayer* layer,
                           krShaderParams* params) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krNewReflection>(game, layer, params); };
    makers.streetLight = [](krRunningGame& game) -> krWorldObjectPlugin* { return new krLightPlugin(game); };
    makers.trafficLight = [](krRunningGame& game) -> krWorldObjectPlugin*
    { return new krTripleLightPlugin(game); };
}
