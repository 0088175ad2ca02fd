#pragma once
// The race nodes' own messages. A node delivers each to itself first; the host
// of a multiplayer game then sends it to the same node on the other peers, so
// every peer runs the same passes and laps. They cross the network in these
// layouts (little-endian, no padding), from the host only: the delivery gate
// drops any other size or direction.
#include "engine/core/base/krClass.h"
#include "game/base/messages/krEntityMessages.h"

#include <array>
#include <cstdint>

class krRunningGame;
class krMessageReceiver;

// krTriggerAddCheckpoint: the car becomes active at the checkpoint; time is the
// sender's "Time" (the receiver uses its own).
struct krCheckpointCarData
{
    int32_t car = 0;
    float time = 0.0f;
};
static_assert(sizeof(krCheckpointCarData) == 8);

KR_MESSAGE_CLASS(krTriggerAddCheckpoint, krCheckpointCarData)
// The car passed the checkpoint.
KR_MESSAGE_CLASS(krTriggerDelCheckpoint, krEntityIdData)
// The car reached the finish line.
KR_MESSAGE_CLASS(krFinishMessage, krEntityIdData)

// Their rows of the delivery gate, host to client at their exact sizes; once.
void DeclareRaceDeliveryRules();

// The payloads as they travel.
std::array<uint8_t, 8> EncodeCheckpointCar(const krCheckpointCarData& record);
std::array<uint8_t, 4> EncodeEntityId(const krEntityIdData& record);

// Delivers the message to the node itself (connection pair 0, 0), then sends
// it on to the node's copies on the other peers (SendToPeers).
void AnnounceCheckpointCar(krMessageReceiver& node, const krRunningGame* game, krCheckpointCarData record);
void AnnounceEntityId(krMessageReceiver& node, const krRunningGame* game, int32_t messageId,
                      krEntityIdData record);
