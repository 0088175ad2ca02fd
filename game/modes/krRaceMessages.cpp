/*
 * Turns the race messages into their wire bytes and announces them: each announce delivers the
 * record to the node in process, then hands the encoded bytes and the node's entity id to
 * SendToPeers. The delivery gate gets one row per message id.
 */
#include "game/modes/krRaceMessages.h"

#include "engine/net/krDeliveryGate.h"
#include "game/base/wire/krWireBytes.h"
#include "game/missions/krTriggerCommon.h"

#include <bit>

void DeclareRaceDeliveryRules()
{
    // A function-local static is initialised once, so repeated calls register the rows only the
    // first time.
    static const bool declared = []
    {
        constexpr auto rule = [](int32_t id, size_t size) {
            // The size goes in twice, so only payloads of exactly that size pass.
            return krDeliveryRule{id, int32_t(size), int32_t(size), krDeliveryHostToClient, true};
        };
        const krDeliveryRule rules[] = {
            rule(krTriggerAddCheckpoint::ClassId, sizeof(krCheckpointCarData)),
            rule(krTriggerDelCheckpoint::ClassId, sizeof(krEntityIdData)),
            rule(krFinishMessage::ClassId, sizeof(krEntityIdData)),
        };
        DeclareDeliveryRules(rules);
        return true;
    }();
    (void)declared;
}

std::array<uint8_t, 8> EncodeCheckpointCar(const krCheckpointCarData& record)
{
    std::array<uint8_t, 8> bytes{};
    // Car id in bytes 0 to 3, the time's float bits unchanged in bytes 4 to 7.
    PutWireU32(bytes.data(), uint32_t(record.car));
    PutWireU32(bytes.data() + 4, std::bit_cast<uint32_t>(record.time));
    return bytes;
}

std::array<uint8_t, 4> EncodeEntityId(const krEntityIdData& record)
{
    std::array<uint8_t, 4> bytes{};
    PutWireU32(bytes.data(), uint32_t(record.entity));
    return bytes;
}

void AnnounceCheckpointCar(krMessageReceiver& node, const krRunningGame* game, krCheckpointCarData record)
{
    const int32_t nodeId = node.GetEntityId();
    const std::array<uint8_t, 8> bytes = EncodeCheckpointCar(record);
    krSendMessage<krTriggerAddCheckpoint>(node, record);
    SendToPeers(game, nodeId, krTriggerAddCheckpoint::ClassId, bytes);
}

void AnnounceEntityId(krMessageReceiver& node, const krRunningGame* game, int32_t messageId,
                      krEntityIdData record)
{
    const int32_t nodeId = node.GetEntityId();
    const std::array<uint8_t, 4> bytes = EncodeEntityId(record);
    node.HandleMessage(messageId, &record, int32_t(sizeof(record)), 0, 0);
    SendToPeers(game, nodeId, messageId, bytes);
}
