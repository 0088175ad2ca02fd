#pragma once
// The input of RaceDeliveryFuzz: packets one after the other, each a byte that
// picks the target among the entities a course peer has, a byte that picks the
// message, two bytes with the payload's length (little-endian) and the payload.
#include "fuzz/support/FuzzPackets.h"
#include "game/missions/actions/krCreateCar.h"
#include "game/missions/krTriggerMessages.h"
#include "game/modes/krRaceMessages.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/game/modes/krRaceTestRig.h"
#include "tests/game/modes/krRushTestRig.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace fuzz
{

// The race's three, a firing, two that the gate never lets through, the car
// node's announcement and the rush player node's two.
inline constexpr std::array<int32_t, 9> kRaceDeliveryMessages = {
    krTriggerAddCheckpoint::ClassId, krTriggerDelCheckpoint::ClassId, krFinishMessage::ClassId,
    krTriggerMessage::ClassId,       krTriggerDestroy::ClassId,       krGetTriggerTarget::ClassId,
    krCreateCarMessage::ClassId,     krRushCreatePlayer1::ClassId,    krRushCreatePlayer2::ClassId};

inline uint8_t RaceDeliveryMessageIndex(int32_t messageId)
{
    for (size_t i = 0; i < kRaceDeliveryMessages.size(); ++i)
        if (kRaceDeliveryMessages[i] == messageId) return uint8_t(i);
    return 0;
}

// A car node beside the course; every peer adds it after reading the course.
inline krCreateCar* AddCarNode(RaceCoursePeer& peer)
{
    return peer.Add<krCreateCar>();
}

// A rush player node for "Player 1" linked to the car node, asking a game
// with the rush players for its records and the peer's HUD script, which
// learns the rush functions.
inline krRushCreatePlayer* AddRushNode(RaceCoursePeer& peer, RushGame& game, const krCreateCar& carNode)
{
    krRushCreatePlayer* node = peer.Add<krRushCreatePlayer>();
    node->context = &game;
    node->links = {carNode.GetEntityId()};
    game.scene = &peer.scene;
    krPlayerSetup& player = game.players.emplace_back(DefaultPlayerSetup());
    player.name = krString(u"Player 1");
    player.car = krString(u"SkarFuzz");
    peer.host.RunUtf8(0, kRushHudScript);
    return node;
}

// The mission's nodes, the two cars, an id nobody has, the car node and the
// rush player node.
inline std::vector<int32_t> RaceDeliveryTargets(RaceCoursePeer& peer, const krCreateCar& carNode,
                                                const krRushCreatePlayer& rushNode)
{
    std::vector<int32_t> targets;
    for (const krCheckpoint* gate : peer.gates)
        targets.push_back(gate->GetEntityId());
    targets.push_back(peer.finish->GetEntityId());
    targets.push_back(RaceCoursePeer::kCarA);
    targets.push_back(RaceCoursePeer::kCarB);
    targets.push_back(0x7FFF0000);
    targets.push_back(carNode.GetEntityId());
    targets.push_back(rushNode.GetEntityId());
    return targets;
}

} // namespace fuzz
