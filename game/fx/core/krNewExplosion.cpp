#include "game/fx/core/krNewExplosion.h"

#include "engine/core/base/krMessageNameRegistry.h"

krNewExplosion::krNewExplosion(krRunningGame& game, const krVertex& position, int32_t, int32_t,
                               const krString& effectName)
    : krEffectSystem(game, Empty{})
{
    SetName(effectName);
    Load(true);
    // Delivered to itself at once: it is in no scene yet.
    EnterMessageNameOnce<krUpdateOrientation>();
    krUpdateOrientationData placement{};
    placement.transform = krMatrix34::FromRotation(krMatrix33::Identity, position);
    krSendMessage<krUpdateOrientation>(*this, placement);
}
