#pragma once
// The input of RaceDeliveryFuzz: packets one after the other, each a byte that
// picks the target among the entities a course peer has, a byte that picks the
// message, a byte with the payload's length and the payload.
#include "game/missions/krTriggerMessages.h"
#include "game/modes/krRaceMessages.h"
#include "tests/game/modes/krRaceTestRig.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace fuzz
{

// The race's three, a firing, and two that the gate never lets through.
inline constexpr std::array<int32_t, 6> kRaceDeliveryMessages = {
    krTriggerAddCheckpoint::ClassId, krTriggerDelCheckpoint::ClassId, krFinishMessage::ClassId,
    krTriggerMessage::ClassId,       krTriggerDestroy::ClassId,       krGetTriggerTarget::ClassId};

// The mission's nodes, the two cars and an id nobody has.
inline std::vector<int32_t> RaceDeliveryTargets(RaceCoursePeer& peer)
{
    std::vector<int32_t> targets;
    for (const krCheckpoint* gate : peer.gates)
        targets.push_back(gate->GetEntityId());
    targets.push_back(peer.finish->GetEntityId());
    targets.push_back(RaceCoursePeer::kCarA);
    targets.push_back(RaceCoursePeer::kCarB);
    targets.push_back(0x7FFF0000);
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
