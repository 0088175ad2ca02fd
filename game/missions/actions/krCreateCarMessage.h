#pragma once
// The host's announcement of a car a car creation node made: the other peers'
// copies of the node build the same car under the same entity ids. It crosses
// the network as six little-endian int32 (24 bytes), from the host only; the
// delivery gate drops any other size or direction.
#include "engine/core/base/krClass.h"

#include <array>
#include <cstdint>

struct krCreateCarData
{
    // The firing's instigator; the peers do not use it.
    int32_t instigator = 0;
    int32_t car = 0;
    // Reserved for the occupants of seats 0 to 3.
    int32_t seats[4] = {};
};
static_assert(sizeof(krCreateCarData) == 24);

KR_MESSAGE_CLASS(krCreateCarMessage, krCreateCarData)

// Its row of the delivery gate; once.
void DeclareCreateCarDeliveryRules();
std::array<uint8_t, 24> EncodeCreateCar(const krCreateCarData& record);
