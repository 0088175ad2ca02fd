#include "game/fx/krFxWorldMakers.h"

#include "game/fx/core/krEffectSystem.h"
#include "game/fx/environment/krFoliage.h"
#include "game/fx/krLightEffectParts.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/world/makers/krWorldEntityMakers.h"

void RegisterFxWorldMakers()
{
    RegisterLightEffectParts();
    krWorldEntityMakers& makers = WorldEntityMakers();
    makers.lighting = [](krWorldScene* world, krScene* scene) -> krMessageReceiver*
    { return new krNewLighting(world, scene); };
    makers.foliage = [](krGameLayer* layer, krShaderParams* params,
                        const krLevelFoliage& record) -> krMessageReceiver*
    { return new krFoliage(layer, params, record); };
    makers.effect = [](const krString& fileName, bool loadFlag) -> krMessageReceiver*
    { return new krEffectSystem(fileName, loadFlag); };
    makers.attachedEffect = [](const krString& fileName, const krPropertyTable& table,
                               const krMatrix34* offset) -> krMessageReceiver*
    {
        auto* effect = new krEffectSystem(fileName, false);
        effect->ReadOffset(table);
        if (offset) effect->localOffset = *offset;
        return effect;
    };
}
