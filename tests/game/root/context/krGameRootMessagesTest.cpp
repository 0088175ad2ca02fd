/*
 * Tests how a game root handles each incoming session message, delivered through the rig's
 * HandleMessage call with a payload and the two connection values. The cases cover progress bytes,
 * pings, disconnects, confirms, added players, Steam event text and geometry relays, with results
 * read back from the root's fields, the console capture, recorded Steam packets and script
 * globals. Each test builds its own RootRig. A Steam session is set with Steam(host, local), and
 * equal ids make this machine the host. The last tests check that hostile payloads are dropped
 * with exactly one console line, and which texts ParseSteamEvent accepts as one event call.
 */
#include "engine/app/commands/krAppSettings.h"
#include "engine/menu/krMenu.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/car/krNewCar.h"
#include "game/root/context/krSteamEventText.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/root/context/krGameRootTestRig.h"
#include "tests/game/root/context/krSessionPayloads.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krTestNetServer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

TEST(GameRootMessages, ProgressFromTheHostSetsTheLocalProgress)
{
    RootRig rig;
    // Host 7 and local 9 make this machine a client, so a progress byte from connection 0 is taken
    // as the host's own progress.
    rig.Steam(7, 9);
    // A progress byte of 255 is read as 1.00, as both console lines show.
    EXPECT_EQ(rig.Deliver(krProgressMessage::ClassId, {255}), 1);
    EXPECT_EQ(rig.root->loadProgress, 1.0f);
    EXPECT_EQ(rig.console.Count(u"Received progress 1.00, RemoteID = 0"), 1);
    EXPECT_EQ(rig.console.Count(u"Setting local progress to 1.00"), 1);
}

TEST(GameRootMessages, ProgressFromPeersFillsTheirRecordsUntilAllAreDone)
{
    RootRig rig;
    // Equal ids make this machine the Steam host, so progress from each peer id goes into that
    // peer's record.
    rig.Steam(7, 7);
    rig.AddPlayer(7, 1.0f);
    rig.AddPlayer(8, 1.0f);
    krPlayerSetup& third = rig.AddPlayer(9, 0.5f);

    rig.Deliver(krProgressMessage::ClassId, {0}, 9, 0);
    EXPECT_EQ(third.loadProgress, 0.0f);
    EXPECT_EQ(rig.root->loadProgress, 0.0f);
    // Sender 1234 matches no record, so nothing changes.
    rig.Deliver(krProgressMessage::ClassId, {255}, 1234, 0);
    EXPECT_EQ(rig.root->loadProgress, 0.0f) << "an unknown peer changes nothing";
    // Once every record reaches 1.0, the root's own progress becomes 1.0 as well.
    rig.Deliver(krProgressMessage::ClassId, {255}, 9, 0);
    EXPECT_EQ(third.loadProgress, 1.0f);
    EXPECT_EQ(rig.root->loadProgress, 1.0f);
}

TEST(GameRootMessages, AParkedHostOnlyPrintsPeerProgress)
{
    RootRig rig;
    rig.Steam(7, 7);
    krPlayerSetup& peer = rig.AddPlayer(9, 0.5f);
    // With the timer parked, a peer's progress is only printed: neither its record nor the root's
    // progress moves.
    rig.root->progressTimer = krGameRoot::kParkedProgressTimer;
    rig.Deliver(krProgressMessage::ClassId, {255}, 9, 0);
    EXPECT_EQ(rig.console.Count(u"Received progress 1.00, RemoteID = 9"), 1);
    EXPECT_EQ(peer.loadProgress, 0.5f);
    EXPECT_EQ(rig.root->loadProgress, 0.0f);
}

TEST(GameRootMessages, AHostThatIsDoneIgnoresItsOwnPeriodicMean)
{
    RootRig rig;
    rig.Steam(7, 7);
    rig.AddPlayer(7, 1.0f);
    krPlayerSetup& peer = rig.AddPlayer(9, 0.5f);
    // A byte from connection 0 is the host's own periodic mean. While peer 9 is still at 0.5 it is
    // taken as is, giving 187/255.
    rig.Deliver(krProgressMessage::ClassId, {187});
    EXPECT_EQ(rig.root->loadProgress, 187.0f / 255.0f) << "while a player loads the mean is taken";
    rig.Deliver(krProgressMessage::ClassId, {255}, 9, 0);
    EXPECT_EQ(peer.loadProgress, 1.0f);
    EXPECT_EQ(rig.root->loadProgress, 1.0f);
    // The value 249 is what ProgressByte yields when every record is complete. After the root has
    // reached 1.0, a lower mean does not pull it back.
    rig.Deliver(krProgressMessage::ClassId, {249});
    EXPECT_EQ(rig.root->loadProgress, 1.0f) << "the host's progress no longer flips back";
    rig.root->progressTimer = krGameRoot::kParkedProgressTimer;
    rig.Deliver(krProgressMessage::ClassId, {255});
    EXPECT_EQ(rig.root->loadProgress, 1.0f);
}

TEST(GameRootMessages, AClientSmoothsItsPingHalfWayTowardsEachMeasurement)
{
    RootRig rig;
    rig.Steam(7, 9);
    // Each step moves the smoothed ping halfway from its old value to the measurement, starting at
    // 0: (0 + 0.1) / 2 = 0.05, then (0.05 + 0.1) / 2 = 0.075, then (0.075 + 0.05) / 2 = 0.0625.
    // The console prints the raw measurement in milliseconds.
    const std::vector<std::pair<float, float>> steps = {{0.1f, 0.05f}, {0.1f, 0.075f}, {0.05f, 0.0625f}};
    for (const auto& [measured, smoothed] : steps)
    {
        rig.root->TakePingTime(measured);
        EXPECT_FLOAT_EQ(rig.root->smoothedPing, smoothed);
    }
    EXPECT_EQ(rig.console.Count(u"Ping = 100.00ms"), 2);
    EXPECT_EQ(rig.console.Count(u"Ping = 50.00ms"), 1);
}

TEST(GameRootMessages, TheEightLobbyClassesKeepTheirIds)
{
    // These class ids are compared as fixed numbers, so a renamed or regenerated class that
    // changes its id fails here.
    const std::vector<std::pair<int32_t, int32_t>> ids = {
        {krCreateGameMessage::ClassId, 0x0E4B1AE7}, {krJoinGameMessage::ClassId, 0x431B420D},
        {krConfirmMessage::ClassId, 0x11259C45},    {krProgressMessage::ClassId, 0x1CD82EAC},
        {krTerminateMessage::ClassId, 0x3245AF1B},  {krPingMessage::ClassId, 0x6D935E47},
        {krAddPlayerMessage::ClassId, 0x60AC5E26},  {krSteamMessage::ClassId, 0x779B179D},
    };
    for (const auto& [id, expected] : ids)
        EXPECT_EQ(id, expected);
    // Nothing handles the three that are names only.
    RootRig rig;
    // HandleMessage returns 0 for an id the root does not handle.
    for (const int32_t id :
         {krCreateGameMessage::ClassId, krJoinGameMessage::ClassId, krTerminateMessage::ClassId})
        EXPECT_EQ(rig.Deliver(id, {}), 0);
}

TEST(GameRootMessages, TheHostEchoesPingsToTheSender)
{
    RootRig rig;
    rig.Steam(7, 7);
    // Connection values 0 and 0 name no sender, so nothing is echoed.
    rig.Deliver(krPingMessage::ClassId, {5});
    EXPECT_TRUE(rig.steam.packets.empty()) << "a zero pair is ignored";
    rig.Deliver(krPingMessage::ClassId, {5}, 9, 1);
    ASSERT_EQ(rig.steam.packets.size(), 1u);
    // The two connection values form the echo's 64-bit Steam id, the first in the low 32 bits and
    // the second in the high 32 bits: 9 | (1 << 32).
    EXPECT_EQ(rig.steam.packets[0].steamId, 9u | (1ull << 32));
    EXPECT_EQ(rig.steam.packets[0].target, 1);
    EXPECT_EQ(rig.steam.packets[0].payload, std::vector<uint8_t>{5});
}

TEST(GameRootMessages, ADirectServerEchoesAndFlushesTheConnection)
{
    // A direct server with one client on connection 5. The ping arrives from that connection, and
    // the echo must show up on that client's stream socket.
    std::unique_ptr<krNetConnectionManager> manager = MakeTestNetServer();
    const net::Handle stream = AddTestNetClient(*manager, 5).tcpSocket;
    RootRig rig(std::move(manager));
    rig.Deliver(krPingMessage::ClassId, {3}, 5, 0);
    // The echo is reliable: it leaves on the stream at once, not at the step's end.
    EXPECT_EQ(TestNetSockets().Sent(stream),
              (std::vector<uint8_t>{0x01, 0, 0, 0, 0x47, 0x5e, 0x93, 0x6d, 0x0d, 0, 0, 0, 3}));
}

TEST(GameRootMessages, AClientPrintsThePingTime)
{
    RootRig rig;
    rig.Steam(7, 9);
    // A client does not echo. It only prints the ping time, so no packet is recorded.
    rig.Deliver(krPingMessage::ClassId, {0});
    ASSERT_EQ(rig.console.Count(u"Ping = "), 1);
    EXPECT_EQ(rig.console.Count(u"ms"), 1);
    EXPECT_TRUE(rig.steam.packets.empty());
}

TEST(GameRootMessages, TheServerGoingAwayOpensTheDisconnectMenu)
{
    RootRig rig;
    // A global menu must exist for the disconnect menu to be opened on. It is reset at the end so
    // later tests start without one.
    krAppSettings::Global().currentMenu =
        std::make_unique<krMenu>(krString(u"Menu\\Main.krMenu"), false, false);
    // With no Steam session, a disconnect from connection 0 is the game server going away.
    rig.Deliver(krDisconnectMessage::ClassId, {});
    EXPECT_EQ(rig.console.Count(u"Received disconnect from game server"), 1);
    EXPECT_TRUE(rig.calls.calls.empty()) << "opened on the global menu";
    EXPECT_EQ(rig.console.Count(u"Server_Disconnected.krMenu could not be found"), 1) << "the push read it";
    EXPECT_TRUE(krAppSettings::Global().currentMenu->active);
    EXPECT_EQ(rig.root->loadProgress, 1.0f);
    krAppSettings::Global().currentMenu.reset();
}

TEST(GameRootMessages, APeerGoingAwayMarksItsFirstRecord)
{
    RootRig rig;
    rig.Steam(7, 7);
    // Two records share id 9. The disconnect is applied only to the first record that matches.
    krPlayerSetup& first = rig.AddPlayer(9, 0.25f);
    krPlayerSetup& second = rig.AddPlayer(9, 0.25f);
    rig.Deliver(krDisconnectMessage::ClassId, {}, 9, 0);
    EXPECT_FALSE(first.connected);
    EXPECT_EQ(first.loadProgress, 1.0f);
    EXPECT_TRUE(second.connected);
    EXPECT_EQ(rig.console.Count(u"Marking game for destroyal"), 0);
    // A second disconnect from 9 matches the first record again, so the second record stays
    // connected.
    rig.Deliver(krDisconnectMessage::ClassId, {}, 9, 0);
    EXPECT_EQ(rig.console.Count(u"Received disconnect from ID 9"), 2);
    EXPECT_EQ(rig.console.Count(u"Marking game for destroyal"), 0) << "the first record again";
    second.connected = false;
    // Once no record is connected, the next disconnect marks the game for destroyal, even one from
    // an id no record has.
    rig.Deliver(krDisconnectMessage::ClassId, {}, 4, 0);
    EXPECT_EQ(rig.console.Count(u"Marking game for destroyal"), 1);
}

TEST(GameRootMessages, APlayerWhoseMachineLeftIsOutOfTheRaceAtOnce)
{
    RootRig rig;
    rig.Steam(7, 7);
    rig.StartLayer(true);
    krScene& scene = *rig.root->gameLayer->Scene;
    krPlayerSetup* players[2] = {&rig.AddPlayer(9, 1.0f), &rig.AddPlayer(8, 1.0f)};
    krNewCar* cars[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        cars[i] =
            krAddToScene(scene, std::make_unique<krNewCar>(NoRunningGame(), krString(u"Left"), 0,
                                                           krString(u"PC.XML"), std::vector<int32_t>{}));
        krCarInternals::Condition(*cars[i]).health = 300.0f;
        // The car is tied to a player by the Steam id of its first occupant.
        krCarInternals::Crew(*cars[i]).occupantSteamIds[0] = players[i]->playerId;
        players[i]->slotIndex = i + 1;
    }
    // As the rush start leaves them: every player's record names the last
    // player car.
    for (krPlayerSetup* player : players)
        player->carEntityId = cars[1]->GetEntityId();
    rig.Deliver(krDisconnectMessage::ClassId, {}, 9, 0);
    // As a car wrecked for good: no health, which its update and a finish
    // line read, and which its state tells the other machines.
    EXPECT_EQ(cars[0]->Condition().Health(), 0.0f);
    EXPECT_GT(cars[0]->Condition().GhostTime().load(), 1e30f) << "the others pass through it";
    EXPECT_EQ(cars[1]->Condition().Health(), 300.0f);
    // The log line names the record's slot index, 1 here.
    EXPECT_EQ(rig.console.Count(u"Player 1 left: car "), 1);
    // One that has finished keeps its place and its state.
    krCarInternals::Race(*cars[1]).finished = 1;
    // cars[1] has finished, so the disconnect from 8 leaves its health and prints no further line.
    rig.Deliver(krDisconnectMessage::ClassId, {}, 8, 0);
    EXPECT_EQ(cars[1]->Condition().Health(), 300.0f);
    EXPECT_EQ(rig.console.Count(u"left: car "), 1);
}

TEST(GameRootMessages, AConfirmOpensTheClientsUnreliableChannel)
{
    // A rig with a direct client connection. The confirm's four payload bytes carry the connection
    // id, 42 here.
    RootRig rig(nullptr, MakeTestNetClient());
    rig.Deliver(krConfirmMessage::ClassId, {42, 0, 0, 0});
    const krNetClientConnection& client = *rig.root->udpClient;
    EXPECT_EQ(client.connectionId, 42);
    EXPECT_EQ(rig.console.Count(u"Connecting UDP port for 42"), 1);
    ASSERT_TRUE(client.HasUnreliable());
    // Opening the unreliable channel sends exactly one hello datagram to the client's server
    // address.
    const std::vector<net::ScriptedSockets::Datagram>& hellos =
        TestNetSockets().SentDatagrams(client.GetDatagramSocket());
    ASSERT_EQ(hellos.size(), 1u);
    EXPECT_EQ(hellos[0].address, client.GetServer());
    // Connection 42 and the token the stream handed out (none here yet).
    EXPECT_EQ(hellos[0].bytes,
              (std::vector<uint8_t>{0x7f, 0xf3, 0x58, 0x04, 0x1d, 0x70, 0x32, 0x32, 0x18, 0, 0, 0,
                                    42,   0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0}));
}

TEST(GameRootMessages, AddPlayerAppendsOneRecordFromThePayload)
{
    RootRig rig;
    // The added player's name, slot 3 and AI flag 1 are packed by AddPlayerPayload. The car always
    // comes back as "Random" and the player id as 0.
    rig.Deliver(krAddPlayerMessage::ClassId, AddPlayerPayload(u"Zoë", 3, 1));
    ASSERT_EQ(rig.root->playerSetups.size(), 1u);
    const krPlayerSetup& added = rig.root->playerSetups[0];
    EXPECT_EQ(added.name.View(), u"Zoë");
    EXPECT_EQ(added.car.View(), u"Random");
    EXPECT_EQ(added.slotIndex, 3);
    EXPECT_TRUE(added.ai);
    EXPECT_TRUE(added.connected);
    EXPECT_EQ(added.playerId, 0u);
}

TEST(GameRootMessages, SteamMessagesCallOnlyDeclaredEvents)
{
    RootRig rig;
    // Only functions inside the SteamEvents table can be called. The handler records its arguments
    // and their count, counting a trailing nil too.
    rig.host.RunUtf8(
        0, "heard = {} SteamEvents = { Chat = function(...) heard = {...} count = select('#', ...) end }");
    // The text mixes spaces, escaped quotes, an exponent number, a nil and a trailing semicolon.
    // The script then checks each value, for example -2.5e1 read as -25, and a count of 5.
    rig.Deliver(krSteamMessage::ClassId, TextPayload(" Chat( 'hi \\'you\\'', -2.5e1, true, nil ,\"x\") ; "));
    rig.host.RunUtf8(0, "answer = heard[1] == \"hi 'you'\" and heard[2] == -25 and heard[3] == true and "
                        "heard[4] == nil and heard[5] == 'x' and count == 5");
    EXPECT_TRUE(rig.Ask("(function() return answer end)"));
}

TEST(GameRootMessages, RelaysPutGeometryIntoTheLayersWorld)
{
    RootRig rig;
    krGeometryMessageData message{};
    // Without a game layer the relay still returns 1, but the geometry only produces a console
    // line.
    EXPECT_EQ(krSendMessage<krGeometryAdd>(*rig.root, message), 1);
    EXPECT_EQ(rig.console.Count(u"krGeometryAdd: no game layer"), 1);
    krBodyInitData body{};
    krSendMessage<krBodyInit>(*rig.root, body);
    krSendMessage<krGeometryDel>(*rig.root, message);
    // Each of the three relays printed a line containing this text. Once a layer with a physics
    // world exists, a body init prints nothing more.
    EXPECT_EQ(rig.console.Count(u"no game layer with a physics world"), 3);
    rig.StartLayer(true);
    ASSERT_NE(rig.root->gameLayer->PhysicsWorld, nullptr);
    krSendMessage<krBodyInit>(*rig.root, body);
    EXPECT_EQ(rig.console.Count(u"no game layer with a physics world"), 3);
}

// Each hostile delivery is dropped with a line and changes nothing.
TEST(GameRootMessages, HostilePayloadsAreDroppedWithALine)
{
    struct Case
    {
        const char* name;
        int32_t messageId;
        std::vector<uint8_t> payload;
    };
    // Sixty-four UTF-16 characters fill the name field with no terminator left.
    std::vector<uint8_t> unterminated = AddPlayerPayload(std::u16string(64, u'A'), 1, 0);
    // One byte over kSteamMessageMaxSize. The text starts as a valid call and is padded with
    // spaces, so only the size can reject it.
    std::vector<uint8_t> tooLong(kSteamMessageMaxSize + 1, ' ');
    std::memcpy(tooLong.data(), "Chat()", 6);
    std::vector<uint8_t> compiled = TextPayload("\x1bLua");
    // More arguments than a call can take, within one packet.
    std::string many = "Chat(1";
    // Builds a single call with 8150 arguments, which stays within one packet.
    for (int i = 1; i < 8150; ++i)
        many += ",1";
    std::vector<uint8_t> manyArguments = TextPayload((many + ")").c_str());
    const std::vector<Case> cases = {
        {"ping 0", krPingMessage::ClassId, {}},
        {"ping 2", krPingMessage::ClassId, {1, 2}},
        {"progress 0", krProgressMessage::ClassId, {}},
        {"progress 2", krProgressMessage::ClassId, {255, 255}},
        {"confirm 0", krConfirmMessage::ClassId, {}},
        {"confirm 3", krConfirmMessage::ClassId, {1, 2, 3}},
        {"confirm 5", krConfirmMessage::ClassId, {1, 2, 3, 4, 5}},
        {"add player 0", krAddPlayerMessage::ClassId, {}},
        {"add player 132", krAddPlayerMessage::ClassId, std::vector<uint8_t>(132, 0)},
        {"add player 134", krAddPlayerMessage::ClassId, std::vector<uint8_t>(134, 0)},
        {"unterminated name", krAddPlayerMessage::ClassId, unterminated},
        {"steam 0", krSteamMessage::ClassId, {}},
        {"os.exit", krSteamMessage::ClassId, TextPayload("os.exit()")},
        {"not an event", krSteamMessage::ClassId, TextPayload("Quit()")},
        {"code", krSteamMessage::ClassId, TextPayload("Chat(1) Chat(2)")},
        {"call in argument", krSteamMessage::ClassId, TextPayload("Chat(os.exit())")},
        {"escape byte", krSteamMessage::ClassId, compiled},
        {"16377 bytes", krSteamMessage::ClassId, tooLong},
        {"8150 arguments", krSteamMessage::ClassId, manyArguments},
    };
    // Every case runs on a fresh client rig whose script counts calls to both Chat and the global
    // Quit. The delivery comes from connection 7, the host.
    for (const Case& c : cases)
    {
        RootRig rig(nullptr, MakeTestNetClient());
        rig.host.RunUtf8(0, "calls = 0 SteamEvents = { Chat = function() calls = calls + 1 end } "
                            "function Quit() calls = calls + 1 end");
        rig.Steam(7, 9);
        rig.Deliver(c.messageId, c.payload, 7, 0);
        // Exactly one console line proves the drop was reported and nothing else ran.
        EXPECT_EQ(rig.console.Lines().size(), 1u) << c.name;
        EXPECT_TRUE(rig.root->playerSetups.empty()) << c.name;
        EXPECT_EQ(rig.root->loadProgress, 0.0f) << c.name;
        EXPECT_TRUE(rig.calls.calls.empty()) << c.name;
        EXPECT_TRUE(rig.steam.packets.empty()) << c.name;
        rig.host.RunUtf8(0, "answer = calls == 0");
        EXPECT_TRUE(rig.Ask("(function() return answer end)")) << c.name;
    }
}

TEST(GameRootMessages, AConfirmWithoutAClientConnectionOnlyGivesALine)
{
    RootRig rig;
    rig.Steam(7, 9);
    rig.Deliver(krConfirmMessage::ClassId, {1, 0, 0, 0}, 7, 0);
    EXPECT_EQ(rig.console.Count(u"krConfirmMessage without a direct client connection"), 1);
    EXPECT_TRUE(rig.calls.calls.empty());
}

TEST(SteamEventText, AcceptsOnlyOneCallOfLiterals)
{
    const std::vector<std::pair<const char*, bool>> cases = {
        {"A()", true},
        {"A_1 ( 1 , 'x' )", true},
        {"A(-1.5);", true},
        {"A(1)\n", true},
        {"A", false},
        {"A(", false},
        {"A(1,)", false},
        {"A(1) B()", false},
        {"A('x\\q')", false},
        {"A('x\n')", false},
        {"a.b()", false},
        {"A(x)", false},
        {"A(-inf)", false},
        {"A(0x10)", false},
        {"A({})", false},
        {"1A()", false},
        {"A(\"unclosed)", false},
    };
    for (const auto& [text, accepted] : cases)
        EXPECT_EQ(ParseSteamEvent(text).has_value(), accepted) << text;
}

} // namespace
