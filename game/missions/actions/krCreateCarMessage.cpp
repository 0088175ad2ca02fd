/*
 * Registers the car announcement's row in the delivery gate and turns an announcement into the
 * bytes it crosses the network as.
 */
#include "game/missions/actions/krCreateCarMessage.h"

#include "engine/net/krDeliveryGate.h"

void DeclareCreateCarDeliveryRules()
{
    // The lambda runs only on the first call, and C++ makes that first run thread-safe; every
    // later call only reads the flag.
    static const bool declared = []
    {
        constexpr int32_t size = int32_t(sizeof(krCreateCarData));
        const krDeliveryRule rule{krCreateCarMessage::ClassId, size, size, krDeliveryHostToClient, true};
        DeclareDeliveryRules({&rule, 1});
        return true;
    }();
    (void)declared;
}

std::array<uint8_t, 24> EncodeCreateCar(const krCreateCarData& record)
{
    const int32_t words[6] = {record.instigator, record.car,      record.seats[0],
                              record.seats[1],   record.seats[2], record.seats[3]};
    std::array<uint8_t, 24> bytes{};
    // Byte i is byte i%4 of word i/4, lowest first: a car id of 0x0102 lands in bytes 4 to 7 as 02
    // 01 00 00.
    for (size_t i = 0; i < 24; ++i)
        bytes[i] = uint8_t(uint32_t(words[i / 4]) >> (8 * (i % 4)));
    return bytes;
}
