// The Steam layer on the loopback hub: who sends to whom, which pair each
// delivery carries, what the gate and the pump drop, and the script events.
#include "tests/engine/net/krNetTestPeers.h"

#include "engine/net/krSteamIdValue.h"
#include "platform/lobby/NullLobbyPlatform.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
constexpr uint64_t kSteamTestHost = 0x0110000180000001ull;
// Its halves are 0x12345678 (305419896) and 0x01100001 (17825793), the pair the host sees below.
constexpr uint64_t kSteamTestClient = 76561198265685624ull; // 0x0110000112345678
constexpr uint64_t kSteamTestOther = 0x0110000100000003ull;

// An 8-byte header, target then message id in this machine's byte order, followed by payloadSize
// bytes of fill. (0, report, 1) gives a 9-byte packet.
std::vector<uint8_t> SteamTestPacket(int32_t target, int32_t messageId, size_t payloadSize, uint8_t fill = 9)
{
    std::vector<uint8_t> bytes(8 + payloadSize, fill);
    std::memcpy(bytes.data(), &target, 4);
    std::memcpy(bytes.data() + 4, &messageId, 4);
    return bytes;
}

using Heard = NetProbe::Heard;

// Handles the state where the queue keeps it while sending more to its own
// host and pumping again, then tells whether the record stayed as it came.
class SteamInPlaceProbe : public krMessageReceiver
{
    KR_CLASS(SteamInPlaceProbe, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<SteamInPlaceProbe>& messages)
    {
        messages.Handle<NetTestState, &SteamInPlaceProbe::OnState>();
    }
    // Copies the record before doing anything, then sends 600 reports to its own host and pumps in
    // between, and finally checks that the record's bytes are unchanged.
    void OnState(void* data, int32_t size, int32_t, int32_t)
    {
        NetTestStateBytes before{};
        std::memcpy(before.data(), data, before.size());
        // The handler must be given storage aligned for any record type.
        aligned = reinterpret_cast<uintptr_t>(data) % alignof(std::max_align_t) == 0;
        const std::array<uint8_t, 1> report{1};
        for (int round = 0; round < 2; ++round)
        {
            // Host broadcasts to target 0 loop back to the host's own root through the platform;
            // 300 per round, 600 in all.
            for (int i = 0; i < 300; ++i)
                layer->BroadcastP2PPacket(0, NetTestReport::ClassId, report);
            // The nested pump runs after the first round only, while the outer pump is still
            // inside this handler.
            if (round == 0) layer->PumpP2PPackets();
        }
        // kept also needs the size to be 76, so a wrong size fails even when the bytes match.
        kept = size == 76 && std::memcmp(before.data(), data, before.size()) == 0;
        ++states;
    }
    krSteamLayer* layer = nullptr;
    bool aligned = false;
    bool kept = false;
    int32_t states = 0;
};
} // namespace

TEST(krSteamLayer, CarStateReachesTheSameEntityOnEveryClientButNotTheHost)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient, kSteamTestOther});
    NetProbe& onHost = session.Host().AddEntity(7);
    NetProbe& onFirst = session.Client(0).AddEntity(7);
    NetProbe& onSecond = session.Client(1).AddEntity(7);
    // The first byte is 42 and the rest are zero, so the probes' first-byte field tells this state
    // apart.
    const std::array<uint8_t, 76> state{42};
    // Clients receive it with the zero pair, since a client's entities hear zero, as a later test
    // in this file shows.
    session.Host().layer.BroadcastP2PPacketUnreliable(7, NetTestState::ClassId, state);
    session.PumpAll();
    const std::vector<Heard> expected{{NetTestState::ClassId, 76, 0, 0, 42}};
    EXPECT_EQ(onFirst.heard, expected);
    EXPECT_EQ(onSecond.heard, expected);
    EXPECT_TRUE(onHost.heard.empty()) << "the host acted on it already";

    // From a client the same broadcast goes to the host alone, reliably; the
    // gate refuses host-only state from a client.
    session.Client(0).layer.BroadcastP2PPacketUnreliable(7, NetTestState::ClassId, state);
    // Only the host pumps anything from this second send.
    session.PumpAll();
    EXPECT_TRUE(onHost.heard.empty());
    // The client's state is what the host dropped: one drop.
    EXPECT_EQ(session.Host().layer.GetDroppedPackets(), 1);
    // The second client still has only the host's earlier state, so a client's broadcast reached
    // no other client.
    EXPECT_EQ(onSecond.heard.size(), 1u);
}

TEST(krSteamLayer, RootMessagesCarryTheSenderOnlyToTheHostsTargetZero)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient, kSteamTestOther});
    const std::array<uint8_t, 1> report{5};
    // Target 0 is the session root.
    session.Client(0).layer.BroadcastP2PPacket(0, NetTestReport::ClassId, report);
    session.PumpAll();
    // The host sees the client's id split into its low half 305419896 and high half 17825793.
    EXPECT_EQ(session.Host().root.heard,
              (std::vector<Heard>{{NetTestReport::ClassId, 1, 305419896, 17825793, 5}}));
    EXPECT_TRUE(session.Client(1).root.heard.empty()) << "a client sends to the host only";

    // The host's broadcast to a root comes back to itself through the platform.
    session.Host().root.heard.clear();
    // Both target 1 and target 0 reach each root; the order of sending fixes the order expected
    // below.
    session.Host().layer.BroadcastP2PPacket(1, NetTestReport::ClassId, report);
    session.Host().layer.BroadcastP2PPacket(0, NetTestReport::ClassId, report);
    session.PumpAll();
    const std::vector<Heard> zeroPair{{NetTestReport::ClassId, 1, 0, 0, 5},
                                      {NetTestReport::ClassId, 1, 0, 0, 5}};
    EXPECT_EQ(session.Client(0).root.heard, zeroPair);
    EXPECT_EQ(session.Client(1).root.heard, zeroPair);
    // The host's low half as the signed value the pair carries.
    const int32_t low = int32_t(uint32_t(kSteamTestHost));
    // The target-1 packet has the zero pair and the target-0 packet carries the host's own halves,
    // so only target 0 on the host names its sender.
    EXPECT_EQ(session.Host().root.heard,
              (std::vector<Heard>{{NetTestReport::ClassId, 1, 0, 0, 5},
                                  {NetTestReport::ClassId, 1, low, 0x01100001, 5}}));
}

TEST(krSteamLayer, TheHostsEntitiesHearWhichPlayerSentAPacketAndAClientsHearZero)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient, kSteamTestOther});
    NetProbe& onHost = session.Host().AddEntity(7);
    NetProbe& onOther = session.Client(1).AddEntity(7);
    const std::array<uint8_t, 1> report{5};
    session.Client(0).layer.BroadcastP2PPacket(7, NetTestReport::ClassId, report);
    session.PumpAll();
    // An entity on the host gets the same sender pair as the host's root.
    EXPECT_EQ(onHost.heard, (std::vector<Heard>{{NetTestReport::ClassId, 1, 305419896, 17825793, 5}}));
    session.Host().layer.BroadcastP2PPacket(7, NetTestReport::ClassId, report);
    session.PumpAll();
    // A client's entity hears the zero pair even though the packet came from the host.
    EXPECT_EQ(onOther.heard, (std::vector<Heard>{{NetTestReport::ClassId, 1, 0, 0, 5}}));
}

TEST(krSteamLayer, HostileInputIsDroppedBeforeAnyHandler)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient, kSteamTestOther});
    NetTestPeer& host = session.Host();
    NetTestPeer& client = session.Client(0);
    NetProbe& hostEntity = host.AddEntity(7);
    NetProbe& clientEntity = client.AddEntity(7);
    // A user on the same hub who is in no peer's player list.
    lobby::LoopbackLobbyPlatform stranger(session.hub, 0x0110000100000099ull);
    stranger.Start();
    struct Row
    {
        const char* what;
        lobby::LobbyPlatform* from;
        NetTestPeer* to;
        std::vector<uint8_t> bytes;
        bool delivered;
    };
    // Sizes in the row names are totals: the 8-byte header plus the payload. The report row admits
    // exactly one payload byte, so 0 or 2 fail; a client may not use target 1 toward the host or
    // send host-only state; and a packet for missing entity 8 is dropped.
    const Row rows[] = {
        {"0 bytes", client.platform, &host, {}, false},
        {"7 bytes", client.platform, &host, std::vector<uint8_t>(7, 0), false},
        {"8 bytes: a report without its byte", client.platform, &host,
         SteamTestPacket(0, NetTestReport::ClassId, 0), false},
        {"a report", client.platform, &host, SteamTestPacket(0, NetTestReport::ClassId, 1), true},
        {"a report of 2 bytes", client.platform, &host, SteamTestPacket(0, NetTestReport::ClassId, 2), false},
        {"16,384 bytes of unknown message", client.platform, &host, SteamTestPacket(0, 12345, 16376), false},
        {"16,385 bytes", client.platform, &host, SteamTestPacket(0, NetTestReport::ClassId, 16377), false},
        {"a local-only message", client.platform, &host, SteamTestPacket(7, NetTestLocal::ClassId, 4), false},
        {"target 1 from a client to the host", client.platform, &host,
         SteamTestPacket(1, NetTestReport::ClassId, 1), false},
        {"host state from a client", client.platform, &host, SteamTestPacket(7, NetTestState::ClassId, 76),
         false},
        {"a report from a user who is no player", &stranger, &host,
         SteamTestPacket(0, NetTestReport::ClassId, 1), false},
        {"a report to a client from another client", session.Client(1).platform, &client,
         SteamTestPacket(1, NetTestReport::ClassId, 1), false},
        {"a report to a client from the host", host.platform, &client,
         SteamTestPacket(1, NetTestReport::ClassId, 1), true},
        {"state to an entity that is not there", host.platform, &client,
         SteamTestPacket(8, NetTestState::ClassId, 76), false},
    };
    for (const Row& row : rows)
    {
        host.root.heard.clear();
        client.root.heard.clear();
        hostEntity.heard.clear();
        clientEntity.heard.clear();
        // The raw platform send skips the layer's own checks, so only the receiving layer's
        // filtering decides the outcome.
        row.from->SendP2PPacket(row.to->Id(), row.bytes, lobby::SendType::Reliable);
        row.to->layer.PumpP2PPackets();
        // Summing every receiver means a delivery to the wrong place still counts as one.
        const size_t heard = host.root.heard.size() + client.root.heard.size() + hostEntity.heard.size() +
                             clientEntity.heard.size();
        EXPECT_EQ(heard, row.delivered ? 1u : 0u) << row.what;
    }
}

TEST(krSteamLayer, ARecordStaysInPlaceWhileItsHandlerSendsAndPumps)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient});
    auto probeOwned = std::make_unique<SteamInPlaceProbe>();
    auto* probe = probeOwned.get();
    probe->layer = &session.Host().layer;
    // Entity 7 on the host is the probe, so the looped-back state lands in its handler.
    session.Host().scene.AddEntityWithId(std::move(probeOwned), 7);
    // The client's state (a host-only message) would be dropped: the host
    // sends it to itself through the platform, as a peer would.
    NetTestStateBytes state{};
    // Each byte differs from its neighbours, e.g. state[2] is 15, so an overwrite of any part
    // shows in the comparison.
    for (size_t i = 0; i < state.size(); ++i)
        state[i] = uint8_t(i * 7 + 1);
    std::vector<uint8_t> packet = SteamTestPacket(7, NetTestState::ClassId, 76);
    std::memcpy(packet.data() + 8, state.data(), state.size());
    // The packet is addressed to the host's own id.
    session.Host().platform->SendP2PPacket(kSteamTestHost, packet, lobby::SendType::Reliable);
    session.Host().layer.PumpP2PPackets();
    EXPECT_EQ(probe->states, 1);
    EXPECT_TRUE(probe->aligned);
    EXPECT_TRUE(probe->kept) << "the handler's sends and pump left its record alone";
    // Nothing the handler sent was delivered during its own pump.
    EXPECT_TRUE(session.Host().root.heard.empty()) << "the nested pump read nothing";
    session.Host().layer.PumpP2PPackets();
    // 2 rounds of 300 reports each.
    EXPECT_EQ(session.Host().root.heard.size(), 600u) << "the sends arrive at the next pass";
}

TEST(krSteamLayer, ARowDeclaredAgainHoldsFromTheNextPacket)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient});
    const std::array<uint8_t, 1> report{5};
    // Each row replaces the report's, and a one-byte report from a client
    // follows it; the same row again after each, so that the layer's kept row
    // changes from packet to packet.
    struct Row
    {
        const char* what;
        krDeliveryRule rule;
        bool delivered;
    };
    // The rows cover an exact size, a size the report does not have, a range that contains it, an
    // empty range with min above max, the wrong direction, and a row whose last field is false.
    const Row rows[] = {
        {"the row", {NetTestReport::ClassId, 1, 1, krDeliveryClientToHost, true}, true},
        {"two bytes", {NetTestReport::ClassId, 2, 2, krDeliveryClientToHost, true}, false},
        {"none to two bytes", {NetTestReport::ClassId, 0, 2, krDeliveryClientToHost, true}, true},
        {"two bytes to one", {NetTestReport::ClassId, 2, 1, krDeliveryClientToHost, true}, false},
        {"host to client only", {NetTestReport::ClassId, 1, 1, krDeliveryHostToClient, true}, false},
        {"direct connections only", {NetTestReport::ClassId, 1, 1, krDeliveryClientToHost, false}, false},
    };
    // Running total of expected drops; the layer's counter never resets between rows.
    int64_t dropped = 0;
    for (const Row& row : rows)
        for (int again = 0; again < 2; ++again)
        {
            // The same row is declared anew before each packet, even when it has not changed.
            DeclareDeliveryRules(std::span(&row.rule, 1));
            session.Host().root.heard.clear();
            session.Client(0).layer.BroadcastP2PPacket(0, NetTestReport::ClassId, report);
            session.Host().layer.PumpP2PPackets();
            EXPECT_EQ(session.Host().root.heard.size(), row.delivered ? 1u : 0u) << row.what;
            dropped += row.delivered ? 0 : 1;
            EXPECT_EQ(session.Host().layer.GetDroppedPackets(), dropped) << row.what;
        }
    // Puts back the peers' rules so the report's row is as the other tests expect it.
    DeclareNetTestRules();
}

TEST(krSteamLayer, WithoutASteamSessionPacketsAreTakenAndForgotten)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient});
    // With host 0 the client has no Steam session.
    session.Client(0).host = 0;
    const std::array<uint8_t, 1> report{5};
    session.Host().layer.BroadcastP2PPacket(1, NetTestReport::ClassId, report);
    // The host's packet is read here and thrown away.
    session.Client(0).layer.PumpP2PPackets();
    session.Client(0).host = kSteamTestHost;
    // Restoring the host finds nothing left to deliver.
    session.Client(0).layer.PumpP2PPackets();
    EXPECT_TRUE(session.Client(0).root.heard.empty());
    // Packets read while there is no session do not count as drops.
    EXPECT_EQ(session.Client(0).layer.GetDroppedPackets(), 0) << "dropped without a report";
}

TEST(krSteamLayer, APassDeliversAtMostItsShareAndTheRestWaits)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient});
    const std::vector<uint8_t> report = SteamTestPacket(0, NetTestReport::ClassId, 1);
    // Raw platform sends, each a 9-byte report to target 0.
    for (int i = 0; i < 10000; ++i)
        session.Client(0).platform->SendP2PPacket(kSteamTestHost, report, lobby::SendType::Reliable);
    // One pass stops at its share even though more packets are queued.
    session.Host().layer.PumpP2PPackets();
    EXPECT_EQ(session.Host().root.heard.size(), size_t(krSteamLayer::kPacketsPerPass));
    // Ten passes in all cover the 10000 packets, so this holds only while kPacketsPerPass is at
    // least 1000.
    for (int pass = 0; pass < 9; ++pass)
        session.Host().layer.PumpP2PPackets();
    EXPECT_EQ(session.Host().root.heard.size(), 10000u);
}

TEST(krSteamLayer, SendsRefuseWhatNoPacketCanHold)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient});
    // One byte over the layer's payload limit.
    const std::vector<uint8_t> large(krSteamLayer::kPayloadLimit + 1, 1);
    session.Host().layer.SendP2PPacket(0, NetTestReport::ClassId, large, kSteamTestClient);
    lobby::ReceivedPacket packet;
    std::array<uint8_t, 16> buffer{};
    // The client's platform has nothing to read: the layer refused the send before handing it to
    // the platform.
    EXPECT_FALSE(session.Client(0).platform->ReadP2PPacket(buffer, packet));
}

TEST(krSteamLayer, PlatformEventsBecomeScriptEventsInOrder)
{
    NetTestSession session({kSteamTestHost, kSteamTestClient});
    NetTestPeer& host = session.Host();
    NetTestPeer& client = session.Client(0);
    for (NetTestPeer* peer : {&host, &client})
        peer->scripts.Run(
            "log = '' lobby = nil "
            "function steam_oncreatelobby(l) lobby = l log = log .. 'created ' end "
            "function steam_onenterlobby(l) log = log .. 'enter ' .. tostring(l == lobby) .. ' ' end "
            "function Steam_UpdateLobby_UserEnter(l, u, m) log = log .. 'userenter ' end "
            "function steam_onlobbylist(n) log = log .. 'list ' .. n .. ' ' end "
            "function steam_onlobbystart(l, s) log = log .. 'start ' end "
            "function steam_onclientconnectionlost(u, e) log = log .. 'lost ' .. e .. ' ' end");
    host.platform->CreateLobby(2, 4);
    EXPECT_EQ(host.scripts.Global("log"), "") << "events wait for the callback run";
    // Queued platform events reach the scripts only when callbacks run.
    host.layer.RunCallbacks();
    // The lobby passed on entering equals the one stored on creation, hence "true".
    EXPECT_EQ(host.scripts.Global("log"), "created enter true ");

    client.platform->RequestLobbyList();
    client.layer.RunCallbacks();
    const uint64_t lobby = client.platform->GetLobbyByIndex(0);
    client.platform->JoinLobby(lobby);
    host.platform->SetLobbyGameServer(lobby, 0, 0, host.Id());
    client.layer.RunCallbacks();
    host.layer.RunCallbacks();
    // The client never created a lobby, so its lobby global is nil and the compare gives "false".
    EXPECT_EQ(client.scripts.Global("log"), "list 1 enter false start ");
    // The host sees the client's arrival, then the game-server start.
    EXPECT_EQ(host.scripts.Global("log"), "created enter true userenter start ");
    EXPECT_TRUE(host.scripts.errors.empty());

    // An event without its script function costs one error and nothing else.
    host.platform->SetPersonaName("Host");
    // No script function exists for the event the name change raised, so the client records
    // exactly one error.
    client.layer.RunCallbacks();
    ASSERT_EQ(client.scripts.errors.size(), 1u);
    // Dropping the client's peer tears down its platform, which the host reports as a lost
    // connection.
    session.peers.pop_back();
    host.layer.RunCallbacks();
    EXPECT_EQ(host.scripts.Global("log"), "created enter true userenter start lost 4 ");
}

TEST(krSteamLayer, TheNullPlatformsFailuresRunAsScriptText)
{
    NetTestScripts scripts;
    scripts.Run("failed = nil function steam_onfailcreatelobby(code) failed = code end "
                "function steam_onlobbylist(n) count = n end");
    krSteamLayer layer;
    // Start takes ownership of the platform and must succeed before the platform is used.
    ASSERT_TRUE(layer.Start(std::make_unique<lobby::NullLobbyPlatform>(), &scripts));
    layer.GetPlatform()->CreateLobby(2, 4);
    layer.GetPlatform()->RequestLobbyList();
    layer.RunCallbacks();
    // Global returns the number as Lua's string form.
    EXPECT_EQ(scripts.Global("failed"), "3");
    // The null platform's list callback reports zero lobbies.
    EXPECT_EQ(scripts.Global("count"), "0");
}

TEST(krSteamLayer, SteamIdsCompareByValueAndShowNoText)
{
    NetTestScripts scripts;
    krSteamLayer layer;
    ASSERT_TRUE(layer.Start(std::make_unique<lobby::NullLobbyPlatform>(), &scripts));
    lua_State* state = scripts.GetState();
    PushSteamId(state, kSteamTestClient);
    lua_setglobal(state, "a");
    PushSteamId(state, kSteamTestClient);
    lua_setglobal(state, "b");
    PushSteamId(state, kSteamTestOther);
    lua_setglobal(state, "c");
    // a and b are distinct objects (rawequal is false) that compare equal by value; c differs.
    // tostring of an id gives the empty string, hence "[]".
    scripts.Run("same = tostring(a == b and not rawequal(a, b) and a ~= c) text = '[' .. tostring(a) .. ']' "
                "fresh = tostring(steamid() == steamid())");
    EXPECT_EQ(scripts.Global("same"), "true");
    EXPECT_EQ(scripts.Global("text"), "[]");
    // Two ids made by steamid() with no arguments compare equal.
    EXPECT_EQ(scripts.Global("fresh"), "true") << "a new value holds 0";
    // A value that is not an id, here the globals table, converts to no id.
    EXPECT_EQ(ToSteamId(state, LUA_GLOBALSINDEX), std::nullopt);
}

TEST(krSteamLayer, EventArgumentsFollowTheirFields)
{
    NetTestSession session({kSteamTestHost});
    NetTestPeer& peer = session.Host();
    peer.scripts.Run(
        "log = '' "
        "function Steam_UpdateLobby_UserLeave(l, u, m) log = log .. 'leave ' .. tostring(u ~= m) .. ' ' end "
        "function Steam_UpdateLobby_UserKick() log = log .. 'kick ' end "
        "function steam_onupdatelobby(...) log = log .. 'lobby ' .. select('#', ...) .. ' ' end "
        "function steam_onupdatelobbymember(...) log = log .. 'member ' .. select('#', ...) .. ' ' end "
        "function steam_onlobbychat(l, u, entry) log = log .. 'chat ' .. entry .. ' ' end");
    using lobby::Event;
    // This chat update calls the leave function, and its user and other arguments differ.
    peer.platform->Receive({.id = lobby::kLobbyChatUpdate, .lobby = 5, .user = 6, .other = 7, .bits = 2 | 8});
    // This update calls none of the defined functions, so the log gets nothing from it.
    peer.platform->Receive({.id = lobby::kLobbyChatUpdate, .lobby = 5, .user = 6, .other = 7, .bits = 32});
    // Lobby and user the same: the lobby function gets one argument.
    peer.platform->Receive({.id = lobby::kLobbyDataUpdate, .lobby = 5, .user = 5});
    // A different user: the member function gets two arguments.
    peer.platform->Receive({.id = lobby::kLobbyDataUpdate, .lobby = 5, .user = 6});
    // The result field arrives as the chat function's third argument.
    peer.platform->Receive({.id = lobby::kLobbyChatMsg, .lobby = 5, .user = 6, .result = 12});
    peer.layer.RunCallbacks();
    EXPECT_EQ(peer.scripts.Global("log"), "leave true lobby 1 member 2 chat 12 ");
}
