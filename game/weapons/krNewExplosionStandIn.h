#pragma once
// Stand-in for the weapons' explosion until the weapons are built: an effect
// read from the named file and placed at one point of the world in world
// axes; like every effect it takes its owner from the variable "OwnerID". It
// keeps neither id it is given. Delete when krNewExplosion lands.
#include "engine/core/base/krString.h"
#include "engine/core/math/krVertex.h"
#include "game/fx/core/krEffectSystem.h"

#include <cstdint>

class krNewExplosion : public krEffectSystem
{
    KR_CLASS(krNewExplosion, krEffectSystem)
public:
    krNewExplosion(const krVertex& position, int32_t /*struckId*/, int32_t /*causeId*/,
                   const krString& effectName)
        : krEffectSystem(Empty{})
    {
        SetName(effectName);
        Load(true);
        krUpdateOrientationData placement{};
        placement.transform = krMatrix34::FromRotation(krMatrix33::Identity, position);
        krSendMessage<krUpdateOrientation>(*this, placement);
    }
};
