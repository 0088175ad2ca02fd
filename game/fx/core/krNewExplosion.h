#pragma once
// The explosion weapons, projectiles, broken world objects and helicopters
// leave where something blows up: an effect read from the named file, placed
// at one point of the world in world axes, that releases itself once its
// effect has played out. It deals no damage; what it does beyond its looks
// comes from the effect file. It keeps neither id it is given.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "game/fx/core/krEffectSystem.h"

#include <cstdint>

class krNewExplosion : public krEffectSystem
{
    KR_CLASS(krNewExplosion, krEffectSystem)
public:
    krNewExplosion(krRunningGame& game, const krVertex& position, int32_t struckId, int32_t causeId,
                   const krString& effectName);
};
