// The platform backends against what the game relies on: events only inside
// RunCallbacks and bounded, the null platform's failures, and one checklist of
// users, packets and lobbies that the loopback hub and the LAN platforms at a
// lobby service both pass.
#include "platform/lobby/LobbyBackends.h"
#include "platform/lobby/NullLobbyPlatform.h"
#include "tests/platform/lobby/LobbyTestWorlds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace lobby
{
using lobbytest::Bytes;
using lobbytest::EventLog;
using lobbytest::Peers;
using lobbytest::ReadPass;
using lobbytest::Received;

TEST(NullLobbyPlatform, StartsWithoutAUserAndAnswersLobbyCallsWithFailures)
{
    std::unique_ptr<LobbyPlatform> platform = MakeLobbyPlatform("null");
    ASSERT_NE(platform, nullptr);
    // An unknown backend name gives no platform.
    EXPECT_EQ(MakeLobbyPlatform("no such backend"), nullptr);
    EXPECT_TRUE(platform->Start());
    EXPECT_EQ(platform->GetSteamID(), 0u);
    EXPECT_FALSE(platform->HasStats());
    EventLog log(*platform);
    platform->CreateLobby(2, 4);
    platform->JoinLobby(77);
    platform->RequestLobbyList();
    EXPECT_TRUE(log.events.empty()) << "events wait for RunCallbacks";
    // Nothing was dropped, so RunCallbacks returns 0, and the three failures arrive in request
    // order.
    EXPECT_EQ(platform->RunCallbacks(), 0u);
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0].id, kLobbyCreated);
    EXPECT_NE(log.events[0].result, kResultOk);
    EXPECT_EQ(log.events[1].id, kLobbyEnter);
    EXPECT_NE(log.events[1].result, kEnterSuccess);
    EXPECT_EQ(log.events[2].id, kLobbyMatchList);
    // The lobby list finds no lobbies.
    EXPECT_EQ(log.events[2].result, 0);

    const std::vector<uint8_t> bytes = Bytes("self");
    // Only the platform's own id 0 takes a packet, and the packet comes back on the next read.
    EXPECT_TRUE(platform->SendP2PPacket(0, bytes, SendType::Reliable));
    EXPECT_FALSE(platform->SendP2PPacket(5, bytes, SendType::Reliable));
    EXPECT_EQ(ReadPass(*platform), (Received{{0, "self"}}));
}

TEST(NullLobbyPlatform, AFullEventQueueDropsAndCountsTheRest)
{
    NullLobbyPlatform platform;
    EventLog log(platform);
    for (size_t i = 0; i < LobbyPlatform::kEventQueueLimit + 5; ++i)
        platform.RequestLobbyList();
    // 5 requests past kEventQueueLimit are dropped and counted, and the count is returned.
    EXPECT_EQ(platform.RunCallbacks(), 5u);
    EXPECT_EQ(log.events.size(), LobbyPlatform::kEventQueueLimit);
    EXPECT_EQ(platform.RunCallbacks(), 0u) << "the count starts over";
}

TEST(LoopbackLobbyPlatform, UnreliablePacketsAreDroppedAtTheSetRateReliableOnesNever)
{
    lobbytest::LoopbackWorld world;
    Peers peers(world, 2);
    LobbyPlatform& a = *peers.users[0];
    const uint64_t to = peers.users[1]->GetSteamID();
    // With half the unreliable packets dropped, about 200 of the 400 should arrive; the test
    // accepts 120 to 280, and every reliable packet must arrive.
    world.hub.SetUnreliableDropRate(0.5, 7);
    for (int i = 0; i < 400; ++i)
        a.SendP2PPacket(to, Bytes("u"), SendType::UnreliableNoDelay);
    for (int i = 0; i < 100; ++i)
        a.SendP2PPacket(to, Bytes("r"), SendType::Reliable);
    const auto read = ReadPass(*peers.users[1]);
    const auto reliable =
        std::count(read.begin(), read.end(), std::pair<uint64_t, std::string>{a.GetSteamID(), "r"});
    EXPECT_EQ(reliable, 100);
    const auto unreliable = std::ptrdiff_t(read.size()) - reliable;
    EXPECT_GT(unreliable, 120);
    EXPECT_LT(unreliable, 280);
}

TEST(LoopbackLobbyPlatform, AFanOutSendsWhatASendToEachUserWouldInTheSameOrderWithTheSameDrops)
{
    // Two equal hubs: one sends each packet to the users one call at a time,
    // the other in one call for all of them.
    std::array<lobbytest::LoopbackWorld, 2> worlds;
    std::array<std::unique_ptr<Peers>, 2> peers;
    for (size_t w = 0; w < 2; ++w)
    {
        // Both worlds get the same rate and the same second argument, so the same drops follow if
        // the sends draw in the same order.
        worlds[w].hub.SetUnreliableDropRate(0.5, 7);
        peers[w] = std::make_unique<Peers>(worlds[w], 3);
        ASSERT_TRUE(peers[w]->Started());
    }
    const auto& users = peers[0]->users;
    // Strangers first, then known users; oneself, an unknown id, repeats.
    std::vector<uint64_t> mixed;
    // Twenty ids a round: user 1, user 2, the sender's own id, an id no user has, and user 2
    // again, four times over.
    for (int copy = 0; copy < 4; ++copy)
        mixed.insert(mixed.end(), {users[1]->GetSteamID(), users[2]->GetSteamID(), users[0]->GetSteamID(),
                                   0x0110000100999999ull, users[2]->GetSteamID()});
    // Then only users the senders know by then, whose receivers a fan-out
    // keeps from one send to the next.
    const std::vector<uint64_t> known{users[1]->GetSteamID(), users[2]->GetSteamID(), users[0]->GetSteamID(),
                                      users[2]->GetSteamID()};
    // 60 rounds: the first 40 to the mixed list, the last 20 to the known one. Rounds 3, 7, 11 and
    // so on (15 of them) are reliable, and the sender alternates between users 0 and 1.
    for (int round = 0; round < 60; ++round)
        for (size_t w = 0; w < 2; ++w)
        {
            const SendType type = round % 4 == 3 ? SendType::Reliable : SendType::UnreliableNoDelay;
            const std::vector<uint8_t> bytes = Bytes("p" + std::to_string(round));
            LobbyPlatform& sender = *peers[w]->users[size_t(round) % 2];
            const std::vector<uint64_t>& to = round < 40 ? mixed : known;
            // World 0 sends one call per id, world 1 one fan-out call for the whole list.
            if (w == 0)
                for (const uint64_t user : to)
                    sender.SendP2PPacket(user, bytes, type);
            else
                sender.SendP2PPacketToEach(to, bytes, type);
        }
    for (size_t u = 0; u < 3; ++u)
    {
        const Received oneByOne = ReadPass(*peers[0]->users[u]);
        // Equal received lists for each user show that the fan-out gives the same packets, order
        // and drops as the single sends.
        EXPECT_EQ(ReadPass(*peers[1]->users[u]), oneByOne) << u;
        EXPECT_GT(oneByOne.size(), 80u) << u;
        for (size_t w = 0; w < 2; ++w)
            peers[w]->users[u]->RunCallbacks();
        // The fan-out also raises as many session requests as the single sends.
        EXPECT_EQ(peers[1]->logs[u]->Count(kP2PSessionRequest), peers[0]->logs[u]->Count(kP2PSessionRequest));
    }
}

TEST(LoopbackLobbyPlatform, AFanOutToTheSameUsersFollowsWhoLeavesComesAndStandsInTheList)
{
    LoopbackLobbyHub hub;
    LoopbackLobbyPlatform sender(hub);
    ASSERT_TRUE(sender.Start());
    LoopbackLobbyPlatform stay(hub);
    ASSERT_TRUE(stay.Start());
    // Taking the id ahead lets the leaver and later the comer share it.
    const uint64_t id = hub.NextUserId();
    auto leaver = std::make_unique<LoopbackLobbyPlatform>(hub, id);
    ASSERT_TRUE(leaver->Start());
    // The same list, as a session broadcasts step after step; its receivers
    // are all known from the second send on.
    std::vector<uint64_t> to{stay.GetSteamID(), id};
    // Every send reuses the vector to, so a change made to it in place shows in the next send.
    const auto send = [&](const char* text)
    { sender.SendP2PPacketToEach(to, Bytes(text), SendType::Reliable); };
    for (const char* text : {"a", "b", "c"})
        send(text);
    const uint64_t from = sender.GetSteamID();
    EXPECT_EQ(ReadPass(*leaver), (Received{{from, "a"}, {from, "b"}, {from, "c"}}));
    leaver.reset();
    // No one holds the id at this send, and the comer never gets "lost", as its read below shows.
    send("lost");
    LoopbackLobbyPlatform comer(hub, id);
    ASSERT_TRUE(comer.Start());
    send("d");
    send("e");
    EXPECT_EQ(ReadPass(comer), (Received{{from, "d"}, {from, "e"}})) << "the newcomer under the id";
    // The list changed where it lies.
    to[1] = stay.GetSteamID();
    // to now names stay twice, so "f" reaches it twice and the comer gets nothing.
    send("f");
    EXPECT_EQ(ReadPass(stay), (Received{{from, "a"},
                                        {from, "b"},
                                        {from, "c"},
                                        {from, "lost"},
                                        {from, "d"},
                                        {from, "e"},
                                        {from, "f"},
                                        {from, "f"}}));
    EXPECT_TRUE(ReadPass(comer).empty());
}

TEST(LoopbackLobbyPlatform, PacketsToAUserWhoLeftGoToWhoeverTakesItsIdNext)
{
    LoopbackLobbyHub hub;
    LoopbackLobbyPlatform sender(hub);
    ASSERT_TRUE(sender.Start());
    const uint64_t id = hub.NextUserId();
    auto first = std::make_unique<LoopbackLobbyPlatform>(hub, id);
    ASSERT_TRUE(first->Start());
    for (const char* text : {"a", "b"})
        EXPECT_TRUE(sender.SendP2PPacket(id, Bytes(text), SendType::Reliable));
    EXPECT_EQ(ReadPass(*first), (Received{{sender.GetSteamID(), "a"}, {sender.GetSteamID(), "b"}}));
    first.reset();
    // With no holder of the id, a send reports failure.
    EXPECT_FALSE(sender.SendP2PPacket(id, Bytes("lost"), SendType::Reliable)) << "nobody has the id";
    LoopbackLobbyPlatform second(hub, id);
    EventLog log(second);
    ASSERT_TRUE(second.Start());
    EXPECT_TRUE(sender.SendP2PPacket(id, Bytes("c"), SendType::Reliable));
    EXPECT_EQ(ReadPass(second), (Received{{sender.GetSteamID(), "c"}}));
    second.RunCallbacks();
    ASSERT_EQ(log.events.size(), 1u);
    // The sender is a stranger to the new holder of the id, so its first packet raises a session
    // request.
    EXPECT_EQ(log.events[0].id, kP2PSessionRequest) << "a stranger to the newcomer";
}

namespace
{
class LobbyChecklist : public testing::TestWithParam<const char*>
{
protected:
    // Each test gets a fresh world for the backend named by the parameter.
    std::unique_ptr<lobbytest::World> world = lobbytest::MakeWorld(GetParam());
};
} // namespace

// Names each instance after its backend, "loopback" or "lan".
INSTANTIATE_TEST_SUITE_P(Backends, LobbyChecklist, testing::Values("loopback", "lan"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

TEST_P(LobbyChecklist, UsersHaveIndividualAccountIdsOneWithTheLowWordsTopBit)
{
    Peers peers(*world, 2);
    ASSERT_TRUE(peers.Started());
    const uint64_t first = peers.users[0]->GetSteamID();
    const uint64_t second = peers.users[1]->GetSteamID();
    // Both ids share the same high 32 bits, so they differ in the low word only.
    EXPECT_EQ(first >> 32, 0x01100001u);
    EXPECT_EQ(second >> 32, 0x01100001u);
    EXPECT_NE(first, second);
    // Bit 31 of the low word must be set in at least one of the two ids.
    EXPECT_TRUE((uint32_t(first) & 0x80000000u) != 0 || (uint32_t(second) & 0x80000000u) != 0);
    // With two users, each has the other as its one regular friend.
    EXPECT_EQ(peers.users[0]->GetFriendCount(kRegularFriends), 1);
    EXPECT_EQ(peers.users[0]->GetFriendByIndex(0, kRegularFriends), second);
    EXPECT_FALSE(peers.users[0]->GetFriendPersonaName(second).empty());
}

TEST_P(LobbyChecklist, PacketsArriveInOrderAtTheNextPassOneselfIncluded)
{
    Peers peers(*world, 2);
    ASSERT_TRUE(peers.Started());
    peers.MeetInLobby();
    LobbyPlatform& a = *peers.users[0];
    LobbyPlatform& b = *peers.users[1];
    a.SendP2PPacket(b.GetSteamID(), Bytes("one"), SendType::Reliable);
    a.SendP2PPacket(b.GetSteamID(), Bytes("two"), SendType::UnreliableNoDelay);
    b.SendP2PPacket(b.GetSteamID(), Bytes("me"), SendType::Reliable);
    peers.Settle();

    std::array<uint8_t, 64> buffer{};
    ReceivedPacket packet;
    // This read takes "one" during a pass; "late" is sent while that pass runs and comes only with
    // the pass after.
    ASSERT_TRUE(b.ReadP2PPacket(buffer, packet));
    // Sent while the pass runs: it waits for the next pass.
    a.SendP2PPacket(b.GetSteamID(), Bytes("late"), SendType::Reliable);
    peers.Settle();
    EXPECT_EQ(ReadPass(b), (Received{{a.GetSteamID(), "two"}, {b.GetSteamID(), "me"}}));
    EXPECT_EQ(ReadPass(b), (Received{{a.GetSteamID(), "late"}}));

    // The first packet from a stranger asks for a session; nobody accepts it.
    b.RunCallbacks();
    // Only a's packets raise a session request: b's packet to itself adds none.
    ASSERT_EQ(peers.logs[1]->events.size(), 1u);
    EXPECT_EQ(peers.logs[1]->events[0].id, kP2PSessionRequest);
    EXPECT_EQ(peers.logs[1]->events[0].user, a.GetSteamID());
}

TEST_P(LobbyChecklist, ALongPacketReportsItsTrueLength)
{
    Peers peers(*world, 1);
    ASSERT_TRUE(peers.Started());
    LobbyPlatform& a = *peers.users[0];
    a.SendP2PPacket(a.GetSteamID(), std::vector<uint8_t>(100, 7), SendType::Reliable);
    peers.Settle();
    std::array<uint8_t, 10> buffer{};
    ReceivedPacket packet;
    ASSERT_TRUE(a.ReadP2PPacket(buffer, packet));
    // length is the packet's full 100 bytes, though the buffer holds 10.
    EXPECT_EQ(packet.length, 100u);
    // The packet left the queue whole; nothing of it remains to read.
    EXPECT_FALSE(a.ReadP2PPacket(buffer, packet)) << "taken off the queue whole";
}

TEST_P(LobbyChecklist, LobbiesCreateJoinTalkAndStartAGame)
{
    Peers peers(*world, 3);
    ASSERT_TRUE(peers.Started());
    LobbyPlatform& owner = *peers.users[0];
    LobbyPlatform& guest = *peers.users[1];
    // The lobby has room for two: the third user's join is answered as full.
    owner.CreateLobby(2, 2);
    peers.RunAll();
    const std::vector<Event>& ownerEvents = peers.logs[0]->events;
    ASSERT_EQ(ownerEvents.size(), 2u);
    EXPECT_EQ(ownerEvents[0].id, kLobbyCreated) << "created, then entered";
    EXPECT_EQ(ownerEvents[0].result, kResultOk);
    EXPECT_EQ(ownerEvents[1].id, kLobbyEnter);
    const uint64_t lobby = ownerEvents[0].lobby;
    EXPECT_NE(lobby >> 32, owner.GetSteamID() >> 32) << "lobbies have their own id type";

    guest.RequestLobbyList();
    peers.Settle();
    guest.RunCallbacks();
    // The match-list result is 1, with the lobby at index 0.
    ASSERT_EQ(peers.logs[1]->events.back().result, 1);
    EXPECT_EQ(guest.GetLobbyByIndex(0), lobby);
    guest.JoinLobby(lobby);
    peers.Settle();
    peers.users[2]->JoinLobby(lobby);
    peers.RunAll();
    EXPECT_EQ(peers.logs[1]->events.back().id, kLobbyEnter);
    EXPECT_EQ(peers.logs[1]->events.back().result, kEnterSuccess);
    EXPECT_EQ(peers.logs[2]->events.back().result, kEnterFull);
    EXPECT_EQ(ownerEvents.back().id, kLobbyChatUpdate);
    EXPECT_EQ(ownerEvents.back().bits, kMemberEntered);
    EXPECT_EQ(ownerEvents.back().user, guest.GetSteamID());
    EXPECT_EQ(owner.GetNumLobbyMembers(lobby), 2);
    peers.users[2]->RequestLobbyList();
    peers.RunAll();
    EXPECT_EQ(peers.users[2]->GetLobbyByIndex(0), 0u) << "a full lobby is not listed";

    // Lobby data is the owner's; member data each member's own.
    EXPECT_FALSE(guest.SetLobbyData(lobby, "Track", "x"));
    // Only the owner can set lobby data; the guest's attempt above fails.
    EXPECT_TRUE(owner.SetLobbyData(lobby, "Track", "Loop"));
    peers.Settle();
    guest.SetLobbyMemberData(lobby, "Car", "Skar");
    peers.RunAll();
    EXPECT_EQ(guest.GetLobbyData(lobby, "Track"), "Loop");
    EXPECT_EQ(guest.GetLobbyData(lobby, "Missing"), "");
    EXPECT_EQ(owner.GetLobbyMemberData(lobby, guest.GetSteamID(), "Car"), "Skar");
    const std::vector<Event>& guestEvents = peers.logs[1]->events;
    ASSERT_GE(guestEvents.size(), 2u);
    // A lobby data update reports the lobby id as its user, and a member data update reports the
    // member's own id.
    EXPECT_EQ(guestEvents[guestEvents.size() - 2].user, lobby) << "lobby data: member id = lobby id";
    EXPECT_EQ(guestEvents.back().user, guest.GetSteamID());

    // Chat reaches every member, the sender too, and can be read back by id.
    const std::array<uint8_t, 3> hi = {'h', 'i', 0};
    // Three bytes, the terminating zero included, which lets the entry be read back as a C string.
    EXPECT_TRUE(guest.SendLobbyChatMsg(lobby, hi));
    peers.RunAll();
    EXPECT_EQ(ownerEvents.back().id, kLobbyChatMsg);
    EXPECT_EQ(guestEvents.back().id, kLobbyChatMsg);
    std::array<uint8_t, 1024> entry{};
    uint64_t speaker = 0;
    // The chat event's result is the entry id used to read the message back, here 3 bytes from the
    // guest.
    EXPECT_EQ(owner.GetLobbyChatEntry(lobby, ownerEvents.back().result, speaker, entry), 3u);
    EXPECT_EQ(speaker, guest.GetSteamID());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data())), "hi");

    // Only the owner starts the game; every member hears it.
    guest.SetLobbyGameServer(lobby, 0, 0, guest.GetSteamID());
    // The guest's call above had no effect: only the owner's is heard, once, with other set to the
    // owner.
    owner.SetLobbyGameServer(lobby, 0, 0, owner.GetSteamID());
    peers.RunAll();
    EXPECT_EQ(ownerEvents.back().id, kLobbyGameCreated);
    EXPECT_EQ(guestEvents.back().id, kLobbyGameCreated);
    EXPECT_EQ(guestEvents.back().other, owner.GetSteamID());
    EXPECT_EQ(peers.logs[1]->Count(kLobbyGameCreated), 1u);

    // An invitation is accepted at once.
    EXPECT_TRUE(owner.InviteUserToLobby(lobby, peers.users[2]->GetSteamID()));
    peers.RunAll();
    // The invitation reaches the third user as a join request for this lobby.
    EXPECT_EQ(peers.logs[2]->events.back().id, kGameLobbyJoinRequested);
    EXPECT_EQ(peers.logs[2]->events.back().lobby, lobby);
}

TEST_P(LobbyChecklist, LeavingPassesOwnershipAndADepartureIsALostConnection)
{
    Peers peers(*world, 3);
    ASSERT_TRUE(peers.Started());
    const uint64_t lobby = peers.MeetInLobby();
    // The owner leaves, and user 1, the earliest member left, becomes the owner.
    peers.users[0]->LeaveLobby(lobby);
    peers.RunAll();
    EXPECT_EQ(peers.users[1]->GetLobbyOwner(lobby), peers.users[1]->GetSteamID()) << "the earliest member";
    EXPECT_EQ(peers.logs[2]->events.back().bits, kMemberLeft);

    const uint64_t gone = peers.users[1]->GetSteamID();
    // Destroying a platform is a lost connection, not a leave: the last member sees a disconnect,
    // then a connect failure for the gone user.
    peers.users[1].reset();
    peers.Settle();
    peers.users[2]->RunCallbacks();
    const std::vector<Event>& events = peers.logs[2]->events;
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].id, kLobbyChatUpdate);
    EXPECT_EQ(events[events.size() - 2].bits, kMemberDisconnected);
    EXPECT_EQ(events.back().id, kP2PSessionConnectFail);
    EXPECT_EQ(events.back().user, gone);
    // With the owner gone, the last member left takes over the lobby.
    EXPECT_EQ(peers.users[2]->GetLobbyOwner(lobby), peers.users[2]->GetSteamID());
}

} // namespace lobby
