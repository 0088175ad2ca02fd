/*
 * Fills the world's entity-maker slots with lambdas that build the lighting, foliage, effect and
 * explosion classes and hand each back as a generic message receiver. World code can then create
 * these objects without knowing their types. The light effect parts are registered first, in the
 * same call.
 */
#include "game/fx/krFxWorldMakers.h"

#include "game/fx/core/krEffectSystem.h"
#include "game/fx/core/krNewExplosion.h"
#include "game/fx/environment/krFoliage.h"
#include "game/fx/krLightEffectParts.h"
#include "game/fx/lighting/krNewLighting.h"
#include "game/world/makers/krWorldEntityMakers.h"

void RegisterFxWorldMakers()
{
    RegisterLightEffectParts();
    krWorldEntityMakers& makers = WorldEntityMakers();
    makers.lighting = [](krRunningGame& game, krWorldScene* world,
                         krScene* scene) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krNewLighting>(game, world, scene); };
    makers.foliage = [](krRunningGame& game, krGameLayer* layer, krShaderParams* params,
                        const krLevelFoliage& record) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krFoliage>(game, layer, params, record); };
    makers.effect = [](krRunningGame& game, const krString& fileName,
                       bool loadFlag) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krEffectSystem>(game, fileName, loadFlag); };
    makers.attachedEffect = [](krRunningGame& game, const krString& fileName, const krPropertyTable& table,
                               const krMatrix34* offset) -> std::unique_ptr<krMessageReceiver>
    {
        // An attached effect is built with a false load flag and takes its offset from the table.
        // An offset passed by the caller then overrides whatever the table set.
        auto effect = std::make_unique<krEffectSystem>(game, fileName, false);
        effect->ReadOffset(table);
        if (offset) effect->localOffset = *offset;
        return effect;
    };
    makers.explosion = [](krRunningGame& game, const krVertex& position, int32_t struckId, int32_t causeId,
                          const krString& effectName) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krNewExplosion>(game, position, struckId, causeId, effectName); };
}
