#include "game/weapons/krWeaponsWorldMakers.h"

#include "game/weapons/krNewExplosion.h"
#include "game/world/makers/krWorldEntityMakers.h"

void RegisterWeaponsWorldMakers()
{
    WorldEntityMakers().explosion = [](const krVertex& position, int32_t struckId, int32_t causeId,
                                       const krString& effectName) -> std::unique_ptr<krMessageReceiver>
    { return std::make_unique<krNewExplosion>(position, struckId, causeId, effectName); };
}
