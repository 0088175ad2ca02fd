#pragma once
// The input of RaceDeliveryFuzz: packets one after the other, each a byte that
// picks the target among the entities a course peer has, a byte that picks the
// message, a byte with the payload's length and the payload.
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/krTriggerMessages.h"
#include "game/modes/krRaceMessages.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/game/modes/krRaceTestRig.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace fuzz
{

// The race's three, a firing, two that the gate never lets through, and the
// car node's announcement.
inline constexpr std::array<int32_t, 7> kRaceDeliveryMessages = {
    krTriggerAddCheckpoint::ClassId, krTriggerDelCheckpoint::ClassId, krFinishMessage::ClassId,
    krTriggerMessage::ClassId,       krTriggerDestroy::ClassId,       krGetTriggerTarget::ClassId,
    krCreateCarMessage::ClassId};

// A car node beside the course; every peer adds it after reading the course.
inline krCreateCar* AddCarNode(RaceCoursePeer& peer)
{
    return peer.Add<krCreateCar>();
}

// The mission's nodes, the two cars, an id nobody has and the car node.
inline std::vector<int32_t> RaceDeliveryTargets(RaceCoursePeer& peer, const krCreateCar& carNode)
{
    std::vector<int32_t> targets;
    for (const krCheckpoint* gate : peer.gates)
        targets.push_back(gate->GetEntityId());
    targets.push_back(peer.finish->GetEntityId());
    targets.push_back(RaceCoursePeer::kCarA);
    targets.push_back(RaceCoursePeer::kCarB);
    targets.push_back(0x7FFF0000);
    targets.push_back(carNode.GetEntityId());
    return targets;
}

inline void AppendRacePacket(std::vector<uint8_t>& input, uint8_t target, uint8_t message,
                             std::span<const uint8_t> payload)
{
    input.push_back(target);
    input.push_back(message);
    input.push_back(uint8_t(payload.size()));
    input.insert(input.end(), payload.begin(), payload.end());
}

} // namespace fuzz
