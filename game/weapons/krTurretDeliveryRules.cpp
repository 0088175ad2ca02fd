/*
 * Declares the turret fire record's delivery rule once per process: host to client, sized to the
 * record's wire form, addressed to turret entities.
 */
#include "game/weapons/krTurretDeliveryRules.h"

#include "engine/net/krDeliveryGate.h"
#include "game/base/wire/krTurretFireWire.h"
#include "game/weapons/krTurret.h"

void DeclareTurretDeliveryRules()
{
    // The function-local static runs this lambda on the first call only, so later calls never
    // declare the rule again.
    static const bool declared = []
    {
        constexpr int32_t size = int32_t(kTurretFireWireSize);
        // The turret replicates over the direct connections only.
        const krDeliveryRule rule{krTurretFire::ClassId,  size,  size,
                                  krDeliveryHostToClient, false, krTurret::ClassId};
        DeclareDeliveryRules({&rule, 1});
        return true;
    }();
    (void)declared;
}
