/*
 * Fills the world makers' explosion slot with a lambda that builds a krNewExplosion from the given
 * game, position, ids and effect name, and returns it as a krMessageReceiver.
 */
#include "game/weapons/krWeaponsWorldMakers.h"

#include "game/weapons/krNewExplosion.h"
#include "game/world/makers/krWorldEntityMakers.h"

void RegisterWeaponsWorldMakers()
{
    WorldEntityMakers().explosion = [](krRunningGame& game, const krVertex& position, int32_t struckId,
                                       int32_t causeId, const krString& effectName)
    {
        return std::unique_ptr<krMessageReceiver>(
            std::make_unique<krNewExplosion>(game, position, struckId, causeId, effectName));
    };
}
