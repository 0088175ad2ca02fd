// The rush player creation: the player's car choice into the linked car
// nodes, the car built, the player's details into it and into the records, on
// the host and, from its two messages, on every other peer alike.
#include "engine/core/base/krClassId.h"
#include "game/base/wire/krWireBytes.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tests/game/modes/krRushTestRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tools/mission/RushMission.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{

// A player node linked to a car node of its own, for each name.
struct Players : RushRig
{
    // One player node and one car node are made for each name. `players[i]` and `carNodes[i]` are
    // paired by index, and each player's only link is its car node.
    explicit Players(std::initializer_list<const char16_t*> names = {u"Player 1"})
    {
        for (const char16_t* name : names)
        {
            krRushCreatePlayer* player = Add<krRushCreatePlayer>();
            player->name = krString(name);
            krCreateCar* carNode = Add<krCreateCar>();
            player->links = {carNode->GetEntityId()};
            players.push_back(player);
            carNodes.push_back(carNode);
        }
    }
    void FireAll()
    {
        // The ActingPeer acts as the host only for this scope, so later calls are not made as the
        // host.
        ActingPeer acting(host);
        for (krRushCreatePlayer* player : players)
            Fire(*player, 0);
    }
    krNewCar* CarOf(size_t node)
    {
        // `.at` throws on a bad index. A car node that has built nothing gives nullptr.
        const std::vector<int32_t>& made = carNodes.at(node)->created;
        // The newest created entity is used. A dynamic_cast gives nullptr when that entity is not
        // a krNewCar.
        return made.empty() ? nullptr : dynamic_cast<krNewCar*>(scene.GetEntity(made.back()));
    }

    std::vector<krRushCreatePlayer*> players;
    std::vector<krCreateCar*> carNodes;
};

TEST(krRushCreatePlayer, TheMessagesTravelInTheirLayouts)
{
    krRushCarChoice choice;
    choice.carName = krString(u"SkarOne");
    for (size_t i = 0; i < choice.setup.size(); ++i)
        choice.setup[i] = uint8_t(i);
    choice.aiFlag = 1;
    const krRushCarChoiceBytes one = EncodeRushCarChoice(choice);
    // The car name is UTF-16 little-endian in the first 128 bytes. "SkarOne" puts 'e' (index 6) at
    // byte 12, and bytes 14 to 127 are zero padding.
    EXPECT_EQ(one.bytes[0], 'S');
    EXPECT_EQ(one.bytes[1], 0);
    EXPECT_EQ(one.bytes[12], 'e');
    for (size_t i = 14; i < 128; ++i)
        EXPECT_EQ(one.bytes[i], 0) << i;
    EXPECT_EQ(one.bytes[128], 0);
    // The setup bytes run from 128, so setup[443] lands at 571. The flag at 572 reads 1 even
    // though the choice set only aiFlag, and 574 to 575 are padding.
    EXPECT_EQ(one.bytes[128 + 443], uint8_t(443));
    EXPECT_EQ(one.bytes[572], 1) << "rush";
    EXPECT_EQ(one.bytes[573], 1) << "AI";
    EXPECT_EQ(one.bytes[574] | one.bytes[575], 0);
    const krRushCarChoice back = DecodeRushCarChoice(one);
    EXPECT_EQ(back.carName.View(), u"SkarOne");
    EXPECT_EQ(back.setup, choice.setup);

    krRushPlayerDetails details;
    details.name = krString(u"AI 3");
    details.occupantIds[1] = 0x0102030405060708ull;
    details.occupantNumbers[1] = 3;
    details.occupantNumbers[2] = -1;
    details.isAI = 1;
    details.setup[0] = 9;
    details.setup[571] = 8;
    details.afterAI = 5;
    details.aiValues[3] = 0.5f;
    const krRushPlayerDetailsBytes two = EncodeRushPlayerDetails(details);
    // The details also start with a 128-byte name: '3' is character 3 of "AI 3", at byte 6.
    EXPECT_EQ(two.bytes[6], '3');
    // Occupant ids are 8 bytes, little-endian, from 128, so id [1] spans 136 (low byte 0x08) to
    // 143 (0x01).
    EXPECT_EQ(two.bytes[136], 0x08);
    EXPECT_EQ(two.bytes[143], 0x01);
    // Occupant numbers are 4 bytes from 160: [1] is at 164, and -1 at [2] starts with 0xFF at 168.
    EXPECT_EQ(two.bytes[164], 3);
    EXPECT_EQ(two.bytes[168], 0xFF);
    // isAI is followed by three zero bytes. The setup starts at 180, so setup[571] is at 751, and
    // afterAI is at 752.
    EXPECT_EQ(two.bytes[176], 1);
    EXPECT_EQ(two.bytes[177] | two.bytes[178] | two.bytes[179], 0);
    EXPECT_EQ(two.bytes[180], 9);
    EXPECT_EQ(two.bytes[751], 8);
    EXPECT_EQ(two.bytes[752], 5);
    // The AI values are 4-byte float bit patterns from 756, so [3] starts at 768.
    EXPECT_EQ(GetWireU32(two.bytes.data() + 756 + 12), std::bit_cast<uint32_t>(0.5f));
    const krRushPlayerDetails read = DecodeRushPlayerDetails(two);
    EXPECT_EQ(read.occupantIds[1], details.occupantIds[1]);
    EXPECT_EQ(read.occupantNumbers[2], -1);
    EXPECT_EQ(read.setup, details.setup);
    EXPECT_EQ(read.aiValues[3], 0.5f);
}

TEST(krRushCreatePlayer, TheChoiceFillsTheCarNodeWhoseCarTakesThePlayersDetails)
{
    const ListedCarFolders folders({u"SkarOne", u"SkarTwo"});
    Players rig({u"AI 2"});
    krPlayerSetup& ai = rig.rush.players[2];
    // The lowercase name matches a folder, and the folder's own spelling is written into both the
    // node and the record.
    ai.car = krString(u"skartwo");
    ai.playerId = 77;
    ai.character = krString(u"Characters\\Driver");
    ai.noSlot = 4;
    ai.factors[1] = 0.25f;
    ai.factors[3] = 0.75f;
    ai.factors[7] = 3.0f;
    ai.factors[8] = 2.0f;
    SetCarSetupSkin(ai.carSetup, 5);
    SetCarSetupTuning(ai.carSetup, krString(u"Fast.XML"));
    ConsoleCapture console;
    rig.FireAll();

    const krCreateCar& node = *rig.carNodes[0];
    EXPECT_EQ(node.carName.View(), u"SkarTwo") << "the folder's own letters";
    EXPECT_EQ(ai.car.View(), u"SkarTwo");
    // The player's index, 2, comes from the node's name "AI 2".
    EXPECT_EQ(node.playerIndex, 2);
    EXPECT_EQ(node.playerCar, 1);
    EXPECT_EQ(node.rushFlag, 1);
    EXPECT_EQ(node.characterNames[0].View(), u"Characters\\Driver");
    EXPECT_EQ(node.settings.Skin(), 5);
    EXPECT_EQ(node.tuningFile.View(), u"Fast.XML");

    krNewCar* car = rig.CarOf(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Crew().PlayerName().View(), u"AI 2");
    // The record's playerId becomes the id of occupant 0, and the other seats stay 0.
    EXPECT_EQ(car->Crew().OccupantSteamIds()[0], 77u);
    EXPECT_EQ(car->Crew().OccupantSteamIds()[1], 0u);
    EXPECT_EQ(car->Inputs().AiHandling(), 1);
    // factors[1] and factors[3] become AI values [0] and [2], and factors[7] and factors[8] become
    // multipliers [0] and [1].
    EXPECT_EQ(car->Crew().AiValues()[0], 0.25f);
    EXPECT_EQ(car->Crew().AiValues()[2], 0.75f) << "the difficulty";
    EXPECT_EQ(car->Crew().Multipliers()[0], 3.0f);
    EXPECT_EQ(car->Crew().Multipliers()[1], 2.0f);
    EXPECT_EQ(car->Crew().OccupantNames()[0].View(), u"AI 2");
    EXPECT_EQ(ai.carEntityId, car->GetEntityId());
    EXPECT_EQ(console.Count(u"Setting entity"), 1);
    // The log line names seat 2, player 2 and the new car, and it appears once.
    EXPECT_EQ(console.Count(krString::Format(u"Setting entity 2 for 2 to %d", car->GetEntityId()).View()), 1);
    krTriggerTargets targets;
    krSendMessage<krGetTriggerTarget>(*rig.players[0], targets);
    EXPECT_EQ(targets, std::vector<int32_t>{car->GetEntityId()}) << "the node answers with its car";
}

TEST(krRushCreatePlayer, EachPlayerKeepsItsOwnCarAmongTheOpponentsAndThePlayersSlotFollows)
{
    const ListedCarFolders folders({u"SkarOne"});
    Players rig({u"Player 1", u"AI 1", u"AI 2"});
    // The slot follows player 0 because that player's localSlot is 0.
    rig.AddSlot();
    rig.rush.players[0].localSlot = 0;
    ConsoleCapture console;
    rig.FireAll();
    for (size_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(rig.CarOf(i), nullptr) << i;
        EXPECT_EQ(rig.rush.players[i].carEntityId, rig.CarOf(i)->GetEntityId()) << i;
        EXPECT_TRUE(rig.CarOf(i)->Crew().OccupantNames()[1].IsEmpty()) << "an empty seat names nobody";
    }
    EXPECT_EQ(rig.rush.slots[0].car, rig.CarOf(0)->GetEntityId());
    EXPECT_EQ(console.Count(u"Setting entity"), 3) << "once per car, for its own player";
}

TEST(krRushCreatePlayer, SeatsEndAtTheFirstEmptyOneInTheChoiceButEachCountsInTheDetails)
{
    const ListedCarFolders folders({u"SkarOne"});
    Players rig;
    // The characters table maps each seat to a record index. Seat 2's index, 99, has no record, so
    // the choice stops filling names there and seats 2 and 3 keep the node's own names. The
    // details still count seat 3 from record 2 (id 22, name "AI 2").
    rig.Run("characters['Player 1'] = {0, 1, 99, 2}");
    rig.rush.players[1].character = krString(u"Second");
    rig.rush.players[2].character = krString(u"Fourth");
    rig.rush.players[1].playerId = 11;
    rig.rush.players[2].playerId = 22;
    rig.carNodes[0]->characterNames[2] = krString(u"Kept");
    rig.carNodes[0]->characterNames[3] = krString(u"Kept too");
    rig.FireAll();
    const krCreateCar& node = *rig.carNodes[0];
    EXPECT_EQ(node.characterNames[1].View(), u"Second");
    EXPECT_EQ(node.characterNames[2].View(), u"Kept");
    EXPECT_EQ(node.characterNames[3].View(), u"Kept too");
    krNewCar* car = rig.CarOf(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->Crew().OccupantSteamIds()[1], 11u);
    EXPECT_EQ(car->Crew().OccupantSteamIds()[2], 0u);
    EXPECT_EQ(car->Crew().OccupantSteamIds()[3], 22u);
    EXPECT_EQ(car->Crew().OccupantNames()[3].View(), u"AI 2");
    // Seat 0's player has id 0 as the empty seat 2 has; only the seat tells them apart.
    EXPECT_EQ(car->Crew().OccupantSteamIds()[0], 0u);
    // SeatTaken marks seat 2 alone as empty.
    EXPECT_EQ(std::vector<uint8_t>(car->Crew().SeatTaken().begin(), car->Crew().SeatTaken().end()),
              (std::vector<uint8_t>{1, 1, 0, 1}));
}

// The records createspgame makes name no character: the mission's driver
// stays in the seat, and a later seat still takes its record's.
TEST(krRushCreatePlayer, ARecordWithoutACharacterLeavesTheSeatsOwn)
{
    const ListedCarFolders folders({u"SkarOne"});
    Players rig;
    // Records 0 and 2 name no character, so seats 0 and 2 keep the mission's names, while seat 1
    // takes "Second".
    rig.Run("characters['Player 1'] = {0, 1, 2}");
    rig.rush.players[1].character = krString(u"Second");
    rig.carNodes[0]->characterNames[0] = krString(u"Characters\\Player01");
    rig.carNodes[0]->characterNames[2] = krString(u"Third");
    rig.FireAll();
    const krCreateCar& node = *rig.carNodes[0];
    EXPECT_EQ(node.characterNames[0].View(), u"Characters\\Player01");
    EXPECT_EQ(node.characterNames[1].View(), u"Second") << "an empty seat does not end the seats";
    EXPECT_EQ(node.characterNames[2].View(), u"Third");
}

TEST(krRushCreatePlayer, TwoLinkedCarNodesTakeTheSameChoiceAndTheLastOnesNewestCarTheDetails)
{
    const ListedCarFolders folders({u"SkarOne"});
    Players rig;
    krCreateCar* second = rig.Add<krCreateCar>();
    rig.players[0]->links.push_back(second->GetEntityId());
    rig.FireAll();
    // Firing twice makes each car node build a second car.
    rig.FireAll();
    EXPECT_EQ(second->carName.View(), rig.carNodes[0]->carName.View());
    EXPECT_EQ(second->playerIndex, 0);
    ASSERT_EQ(second->created.size(), 2u);
    auto* newest = dynamic_cast<krNewCar*>(rig.scene.GetEntity(second->created.back()));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->Crew().PlayerName().View(), u"Player 1");
    // Only the last linked node's newest car gets the details, so the first node's car has an
    // empty player name. The record points at that newest car.
    EXPECT_TRUE(rig.CarOf(0)->Crew().PlayerName().IsEmpty());
    EXPECT_EQ(rig.rush.players[0].carEntityId, newest->GetEntityId());
}

TEST(krRushCreatePlayer, TheHostAnnouncesChoiceCarAndDetailsInOrderAndAClientFollowsAlike)
{
    const ListedCarFolders folders({u"SkarOne"});
    Players host, client;
    host.rush.server = host.rush.steam = true;
    client.rush.client = client.rush.steam = true;
    host.rush.players[0].playerId = client.rush.players[0].playerId = 5;
    client.rush.players[0].car = krString(u"Somewhere else");
    SteamSendRecorder steam;
    // The host sends three packets in this order: the 576-byte choice, the car creation and the
    // 784-byte details.
    host.FireAll();
    ASSERT_EQ(steam.packets.size(), 3u);
    EXPECT_EQ(steam.packets[0].messageId, krRushCreatePlayer1::ClassId);
    EXPECT_EQ(steam.packets[0].payload.size(), 576u);
    EXPECT_EQ(steam.packets[1].messageId, krCreateCarMessage::ClassId);
    EXPECT_EQ(steam.packets[2].messageId, krRushCreatePlayer2::ClassId);
    EXPECT_EQ(steam.packets[2].payload.size(), 784u);
    {
        ActingPeer acting(client.host);
        // Each packet is delivered as if it came from the host, and each delivery must be handled
        // once.
        for (const SteamSendRecorder::Packet& packet : steam.packets)
            EXPECT_EQ(DeliverFromHost(client.scene, packet.target, packet.messageId, packet.payload), 1);
    }
    krNewCar* hosts = host.CarOf(0);
    krNewCar* clients = client.CarOf(0);
    ASSERT_NE(hosts, nullptr);
    ASSERT_NE(clients, nullptr);
    // The client's car has the same entity id as the host's.
    EXPECT_EQ(clients->GetEntityId(), hosts->GetEntityId());
    EXPECT_EQ(clients->Crew().PlayerName().View(), u"Player 1");
    EXPECT_EQ(clients->Crew().OccupantSteamIds()[0], 5u);
    // The client's own car name, "Somewhere else", is overwritten by the host's choice.
    EXPECT_EQ(client.rush.players[0].car.View(), u"SkarOne");
    EXPECT_EQ(client.rush.players[0].carEntityId, hosts->GetEntityId());
    EXPECT_EQ(client.rush.players[0].carSetup.bytes, host.rush.players[0].carSetup.bytes);

    // A single-player game keeps both messages here.
    Players single;
    steam.packets.clear();
    // A game that is not a server or client sends nothing on either path, but still builds the
    // car.
    DirectSendLines direct(*single.directServer);
    single.FireAll();
    EXPECT_TRUE(steam.packets.empty());
    EXPECT_TRUE(direct.Calls().empty());
    EXPECT_NE(single.CarOf(0), nullptr);
}

TEST(krRushCreatePlayer, OlderRecordsKeepTheDefaultsOfTheFieldsTheyLack)
{
    const struct
    {
        int32_t version;
        uint8_t allowCarselect;
        int32_t aiName;
    } cases[] = {{23, 1, 0}, {24, 0, 0}, {31, 0, 0}, {32, 0, 7}, {86, 0, 7}};
    for (const auto& c : cases)
    {
        RushRig rig;
        mission::DumpBuilder dump;
        dump.Header(c.version, 1).NewObject(0, ComputeClassId("krRushCreatePlayer"));
        const std::vector<int32_t> roots =
            rig.Load(mission::RushCreatePlayerRecord(dump, c.version).BasePart(0).Bytes());
        ASSERT_EQ(roots.size(), 1u) << c.version;
        const auto* node = rig.Get<krRushCreatePlayer>(roots[0]);
        ASSERT_NE(node, nullptr);
        // name and allowAI take their defaults, "Racer" and 0, in every version.
        EXPECT_EQ(node->name.View(), u"Racer");
        EXPECT_EQ(node->allowAI, 0);
        EXPECT_EQ(node->allowCarselect, c.allowCarselect) << c.version;
        EXPECT_EQ(node->aiName, c.aiName) << c.version;
    }
    // The writer writes all four, and reads back what it wrote.
    RushRig rig;
    auto* node = rig.Add<krRushCreatePlayer>();
    node->name = krString(u"AI 4");
    node->allowCarselect = 0;
    node->aiName = 0x01020304;
    const std::vector<uint8_t> saved = mission::SaveMission(rig.scene, {node->GetEntityId()});
    mission::DumpBuilder expected;
    // The save is a version-86 dump: the name, two single bytes, the 32-bit aiName, then the base
    // part.
    expected.Header(86, 1)
        .NewObject(0, krRushCreatePlayer::ClassId)
        .String(u"AI 4")
        .Int8(1)
        .Int8(0)
        .Int32(0x01020304)
        .BasePart(0);
    EXPECT_EQ(saved, expected.Bytes());
}

} // namespace
