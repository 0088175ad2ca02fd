/*
 * Registers the size and direction rules for the car's network messages: controls go from client
 * to host, state and results from host to client, and car respawns both ways.
 */
#include "engine/net/krDeliveryGate.h"
#include "game/base/wire/krRespawnWire.h"
#include "game/car/krNewCar.h"

void DeclareCarDeliveryRules()
{
    // The static initializer runs the lambda only on the first call; later calls declare nothing.
    static const bool declared = []
    {
        constexpr uint8_t both = krDeliveryClientToHost | krDeliveryHostToClient;
        // Minimum and maximum size are both the wire size, so each message must have exactly that
        // size.
        constexpr auto rule = [](int32_t id, size_t size, uint8_t directions) {
            return krDeliveryRule{id, int32_t(size), int32_t(size), directions, true};
        };
        const krDeliveryRule rules[] = {
            rule(krNewCar::krCarInput::ClassId, kCarControlsWireSize, krDeliveryClientToHost),
            rule(krNewCar::krServerCarInput::ClassId, kCarControlsWireSize, krDeliveryHostToClient),
            rule(krNewCar::krCarData::ClassId, kCarStateWireSize, krDeliveryHostToClient),
            rule(krStuntFinished::ClassId, kStuntFinishedWireSize, krDeliveryHostToClient),
            rule(krDestroyCar::ClassId, kCarDestroyWireSize, krDeliveryHostToClient),
            rule(krRespawnMessage::ClassId, kRespawnWireSize, krDeliveryHostToClient),
            rule(krRespawnCar::ClassId, kRespawnCarWireSize, both),
        };
        DeclareDeliveryRules(rules);
        return true;
    }();
    (void)declared;
}
