// A race in a multiplayer game: the host finds the passes and counts the laps,
// announces each to itself and then to its peers, and a client's copy of the
// course follows from the announcements alone.
#include "engine/net/krDeliveryGate.h"
#include "tests/game/modes/krRaceTestRig.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <gtest/gtest.h>

namespace
{

using Peer = RaceCoursePeer;
// Both peers build the same course, so these car ids and the gate ids name the same things on each
// side. That is what lets a message addressed by entity id find its node on the client.
constexpr int32_t kCarA = RaceCoursePeer::kCarA;
constexpr int32_t kCarB = RaceCoursePeer::kCarB;

TEST(krRaceNetwork, TheHostsAnnouncementsGiveAClientTheSameActiveCarsAndLaps)
{
    Peer host, client;
    host.game.server = host.game.steam = true;
    client.game.client = client.game.steam = true;
    ASSERT_EQ(host.gates[0]->GetEntityId(), client.gates[0]->GetEntityId());
    // The recorder keeps every packet sent. deliver replays the packets into the client while the
    // client is the acting peer, expects each one handled, and then clears them so the next check
    // sees only new packets.
    SteamSendRecorder steam;
    const auto deliver = [&]
    {
        ActingPeer acting(client.host);
        for (const SteamSendRecorder::Packet& packet : steam.packets)
            EXPECT_EQ(DeliverFromHost(client.scene, packet.target, packet.messageId, packet.payload), 1);
        steam.packets.clear();
    };

    {
        // The ActingPeer scope makes the host the sender for this firing. The host's own gate
        // changes before anything is delivered, and a single 8-byte packet of the add-checkpoint
        // class goes out.
        ActingPeer acting(host.host);
        host.Fire(*host.gates[0], kCarA);
    }
    ASSERT_EQ(steam.packets.size(), 1u);
    EXPECT_EQ(steam.packets[0].messageId, krTriggerAddCheckpoint::ClassId);
    EXPECT_EQ(steam.packets[0].payload,
              (std::vector<uint8_t>{0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x80, 0xBF}));
    EXPECT_EQ(host.gates[0]->activeCars, std::vector<int32_t>{kCarA}) << "handled here first";
    deliver();

    // Round the course twice, the cars teleported into each gate in turn; the
    // client's car stands where the host's does but the client sees no pass.
    for (int lap = 0; lap < 2; ++lap)
        for (size_t gate = 0; gate < 3; ++gate)
        {
            // Both peers' cars are moved to the same gate. Updating the client first shows that a
            // client sends nothing for a pass. The host's update then produces the packets, and
            // after delivery each gate's active cars must match on both peers.
            host.Car(kCarA)->at = client.Car(kCarA)->at = host.gates[gate]->position;
            client.UpdateCourse();
            EXPECT_TRUE(steam.packets.empty()) << "a client finds no pass";
            host.UpdateCourse();
            deliver();
            for (size_t i = 0; i < 3; ++i)
                EXPECT_EQ(client.gates[i]->activeCars, host.gates[i]->activeCars) << lap << gate << i;
        }
    // The client's script hears exactly what the host's did, ending with car A's second lap. Its
    // car is finished and its last checkpoint recorded, all from the announcements alone.
    EXPECT_EQ(client.Heard(), host.Heard());
    EXPECT_EQ(host.Heard().back(), "Lap " + std::to_string(kCarA) + " 2");
    EXPECT_EQ(client.Car(kCarA)->Race().Finished(), 1) << "every peer finishes the car";
    EXPECT_EQ(client.Car(kCarA)->Race().LastCheckpoint().checkpoint, host.gates[2]->GetEntityId())
        << "every peer records the pass";
    EXPECT_EQ(client.finish->racers[0].finished, 1);

    // A car outside the race: nothing here, but the peers hear of it.
    {
        ActingPeer acting(host.host);
        // This car id is in no race, so the host changes nothing, yet a 4-byte finish message
        // still goes out.
        host.Fire(*host.finish, 0x7FFF0000);
    }
    ASSERT_EQ(steam.packets.size(), 1u);
    EXPECT_EQ(steam.packets[0].messageId, krFinishMessage::ClassId);
    EXPECT_EQ(steam.packets[0].payload, (std::vector<uint8_t>{0x00, 0x00, 0xFF, 0x7F}));
}

TEST(krRaceNetwork, ADirectHostBroadcastsAndASinglePlayerOrAReplaySendsNothing)
{
    Peer host;
    host.game.server = true;
    // Without the steam flag, sends go through the direct server as reliable lines. Each line
    // carries the target entity id, the message class and the payload size: 8 for the checkpoint
    // and 4 for the finish.
    DirectSendLines direct(*host.directServer);
    SteamSendRecorder steam;
    ActingPeer acting(host.host);
    host.Fire(*host.gates[0], kCarA);
    host.Fire(*host.finish, 0x7FFF0000);
    ASSERT_EQ(direct.Calls().size(), 2u);
    EXPECT_EQ(direct.Calls()[0], "Reliable " + std::to_string(host.gates[0]->GetEntityId()) + " " +
                                     std::to_string(krTriggerAddCheckpoint::ClassId) + " 8");
    EXPECT_EQ(direct.Calls()[1], "Reliable " + std::to_string(host.finish->GetEntityId()) + " " +
                                     std::to_string(krFinishMessage::ClassId) + " 4");
    EXPECT_TRUE(steam.packets.empty());

    direct.Clear();
    // While replaying, firing sends nothing. With server cleared the game is single player, which
    // sends nothing either, yet the pass is still recorded on the car.
    host.game.replay = true;
    host.Fire(*host.gates[0], kCarB);
    host.game.replay = false;
    host.game.server = false;
    host.Fire(*host.gates[0], kCarB);
    host.Car(kCarB)->at = host.gates[0]->position;
    host.UpdateCourse();
    EXPECT_TRUE(direct.Calls().empty());
    EXPECT_TRUE(steam.packets.empty());
    EXPECT_EQ(host.Car(kCarB)->passes.size(), 1u) << "single player passes without peers";
}

TEST(krRaceNetwork, TheGateTakesTheRaceMessagesFromTheHostAtTheirSizesOnly)
{
    Peer client;
    client.game.client = true;
    const struct
    {
        int32_t id;
        int32_t size;
    } rows[] = {{krTriggerAddCheckpoint::ClassId, 8},
                {krTriggerDelCheckpoint::ClassId, 4},
                {krFinishMessage::ClassId, 4}};
    // Each race message is accepted only at one exact size, since its minimum equals its maximum.
    // It may only travel from host to client, and it is allowed over steam.
    for (const auto& row : rows)
    {
        const krDeliveryRule* rule = FindDeliveryRule(row.id);
        ASSERT_NE(rule, nullptr) << row.id;
        EXPECT_EQ(rule->minSize, row.size);
        EXPECT_EQ(rule->maxSize, row.size);
        EXPECT_EQ(rule->directions, krDeliveryHostToClient);
        EXPECT_TRUE(rule->overSteam);
    }
    const int32_t gate = client.gates[0]->GetEntityId();
    ActingPeer acting(client.host);
    // Wrong sizes are rejected and change nothing: 4 or 12 bytes for the add message, 3 for the
    // delete, 0 for the finish. The gate's active cars stay empty.
    EXPECT_EQ(DeliverFromHost(client.scene, gate, krTriggerAddCheckpoint::ClassId, {0, 0, 2, 0}), 0);
    EXPECT_EQ(DeliverFromHost(client.scene, gate, krTriggerAddCheckpoint::ClassId, std::vector<uint8_t>(12)),
              0);
    EXPECT_EQ(DeliverFromHost(client.scene, gate, krTriggerDelCheckpoint::ClassId, {0, 0, 2}), 0);
    EXPECT_EQ(DeliverFromHost(client.scene, client.finish->GetEntityId(), krFinishMessage::ClassId, {}), 0);
    EXPECT_TRUE(client.gates[0]->activeCars.empty());
    // Well formed, for a node of another kind: not handled there.
    EXPECT_EQ(DeliverFromHost(client.scene, client.finish->GetEntityId(), krTriggerDelCheckpoint::ClassId,
                              {0, 0, 2, 0}),
              0);
    // The same well-formed 4-byte delete is handled at the gate, while at the finish it was not.
    EXPECT_EQ(DeliverFromHost(client.scene, gate, krTriggerDelCheckpoint::ClassId, {0, 0, 2, 0}), 1);
}

} // namespace
