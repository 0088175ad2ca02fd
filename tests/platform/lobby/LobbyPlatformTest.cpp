// The platform backends against what the game relies on: events only inside
// RunCallbacks and bounded, the null platform's failures, and the loopback
// hub's users, packets and lobbies.
#include "platform/lobby/LobbyBackends.h"
#include "platform/lobby/LoopbackLobbyHub.h"
#include "platform/lobby/LoopbackLobbyPlatform.h"
#include "platform/lobby/NullLobbyPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

using namespace lobby;

namespace
{
// Hears every event of a platform, in order.
struct LobbyEventLog
{
    explicit LobbyEventLog(LobbyPlatform& platform)
    {
        for (const EventId id :
             {kLobbyCreated, kLobbyEnter, kLobbyKicked, kLobbyDataUpdate, kPersonaStateChange,
              kGameLobbyJoinRequested, kLobbyChatUpdate, kLobbyChatMsg, kLobbyMatchList, kLobbyGameCreated,
              kP2PSessionRequest, kP2PSessionConnectFail})
            platform.RegisterCallback(id, [this](const Event& event) { events.push_back(event); });
    }
    std::vector<Event> events;
};

std::vector<uint8_t> LobbyBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The packets a pass reads, as text, with their senders.
std::vector<std::pair<uint64_t, std::string>> ReadPass(LobbyPlatform& platform)
{
    std::vector<std::pair<uint64_t, std::string>> read;
    std::array<uint8_t, 64> buffer{};
    ReceivedPacket packet;
    while (platform.ReadP2PPacket(buffer, packet))
        read.emplace_back(packet.sender,
                          std::string(buffer.begin(), buffer.begin() + std::ptrdiff_t(packet.length)));
    return read;
}

struct LoopbackPeers
{
    explicit LoopbackPeers(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            users.push_back(std::make_unique<LoopbackLobbyPlatform>(hub));
            users.back()->Start();
            logs.push_back(std::make_unique<LobbyEventLog>(*users.back()));
        }
    }
    void RunAll()
    {
        for (auto& user : users)
            user->RunCallbacks();
    }
    LoopbackLobbyHub hub;
    std::vector<std::unique_ptr<LoopbackLobbyPlatform>> users;
    std::vector<std::unique_ptr<LobbyEventLog>> logs;
};
} // namespace

TEST(NullLobbyPlatform, StartsWithoutAUserAndAnswersLobbyCallsWithFailures)
{
    std::unique_ptr<LobbyPlatform> platform = MakeLobbyPlatform("null");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(MakeLobbyPlatform("no such backend"), nullptr);
    EXPECT_TRUE(platform->Start());
    EXPECT_EQ(platform->GetSteamID(), 0u);
    EXPECT_FALSE(platform->HasStats());
    LobbyEventLog log(*platform);
    platform->CreateLobby(2, 4);
    platform->JoinLobby(77);
    platform->RequestLobbyList();
    EXPECT_TRUE(log.events.empty()) << "events wait for RunCallbacks";
    EXPECT_EQ(platform->RunCallbacks(), 0u);
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[0].id, kLobbyCreated);
    EXPECT_NE(log.events[0].result, kResultOk);
    EXPECT_EQ(log.events[1].id, kLobbyEnter);
    EXPECT_NE(log.events[1].result, kEnterSuccess);
    EXPECT_EQ(log.events[2].id, kLobbyMatchList);
    EXPECT_EQ(log.events[2].result, 0);

    const std::vector<uint8_t> bytes = LobbyBytes("self");
    EXPECT_TRUE(platform->SendP2PPacket(0, bytes, SendType::Reliable));
    EXPECT_FALSE(platform->SendP2PPacket(5, bytes, SendType::Reliable));
    EXPECT_EQ(ReadPass(*platform), (std::vector<std::pair<uint64_t, std::string>>{{0, "self"}}));
}

TEST(NullLobbyPlatform, AFullEventQueueDropsAndCountsTheRest)
{
    NullLobbyPlatform platform;
    LobbyEventLog log(platform);
    for (size_t i = 0; i < LobbyPlatform::kEventQueueLimit + 5; ++i)
        platform.RequestLobbyList();
    EXPECT_EQ(platform.RunCallbacks(), 5u);
    EXPECT_EQ(log.events.size(), LobbyPlatform::kEventQueueLimit);
    EXPECT_EQ(platform.RunCallbacks(), 0u) << "the count starts over";
}

TEST(LoopbackLobbyPlatform, UsersHaveIndividualAccountIdsOneWithTheLowWordsTopBit)
{
    LoopbackPeers peers(2);
    const uint64_t first = peers.users[0]->GetSteamID();
    const uint64_t second = peers.users[1]->GetSteamID();
    EXPECT_EQ(first >> 32, 0x01100001u);
    EXPECT_EQ(second >> 32, 0x01100001u);
    EXPECT_NE(first, second);
    EXPECT_TRUE((uint32_t(first) & 0x80000000u) != 0 || (uint32_t(second) & 0x80000000u) != 0);
    EXPECT_EQ(peers.users[0]->GetFriendCount(kRegularFriends), 1);
    EXPECT_EQ(peers.users[0]->GetFriendByIndex(0, kRegularFriends), second);
}

TEST(LoopbackLobbyPlatform, PacketsArriveInOrderAtTheNextPassOneselfIncluded)
{
    LoopbackPeers peers(2);
    LoopbackLobbyPlatform& a = *peers.users[0];
    LoopbackLobbyPlatform& b = *peers.users[1];
    a.SendP2PPacket(b.GetSteamID(), LobbyBytes("one"), SendType::Reliable);
    a.SendP2PPacket(b.GetSteamID(), LobbyBytes("two"), SendType::UnreliableNoDelay);
    b.SendP2PPacket(b.GetSteamID(), LobbyBytes("me"), SendType::Reliable);

    std::array<uint8_t, 64> buffer{};
    ReceivedPacket packet;
    ASSERT_TRUE(b.ReadP2PPacket(buffer, packet));
    // Sent while the pass runs: it waits for the next pass.
    a.SendP2PPacket(b.GetSteamID(), LobbyBytes("late"), SendType::Reliable);
    const auto rest = ReadPass(b);
    EXPECT_EQ(rest, (std::vector<std::pair<uint64_t, std::string>>{{a.GetSteamID(), "two"},
                                                                   {b.GetSteamID(), "me"}}));
    EXPECT_EQ(ReadPass(b), (std::vector<std::pair<uint64_t, std::string>>{{a.GetSteamID(), "late"}}));

    // The first packet from a stranger asks for a session; nobody accepts it.
    b.RunCallbacks();
    ASSERT_EQ(peers.logs[1]->events.size(), 1u);
    EXPECT_EQ(peers.logs[1]->events[0].id, kP2PSessionRequest);
    EXPECT_EQ(peers.logs[1]->events[0].user, a.GetSteamID());
}

TEST(LoopbackLobbyPlatform, ALongPacketReportsItsTrueLength)
{
    LoopbackPeers peers(1);
    LoopbackLobbyPlatform& a = *peers.users[0];
    a.SendP2PPacket(a.GetSteamID(), std::vector<uint8_t>(100, 7), SendType::Reliable);
    std::array<uint8_t, 10> buffer{};
    ReceivedPacket packet;
    ASSERT_TRUE(a.ReadP2PPacket(buffer, packet));
    EXPECT_EQ(packet.length, 100u);
    EXPECT_FALSE(a.ReadP2PPacket(buffer, packet)) << "taken off the queue whole";
}

TEST(LoopbackLobbyPlatform, UnreliablePacketsAreDroppedAtTheSetRateReliableOnesNever)
{
    LoopbackPeers peers(2);
    LoopbackLobbyPlatform& a = *peers.users[0];
    const uint64_t to = peers.users[1]->GetSteamID();
    peers.hub.SetUnreliableDropRate(0.5, 7);
    for (int i = 0; i < 400; ++i)
        a.SendP2PPacket(to, LobbyBytes("u"), SendType::UnreliableNoDelay);
    for (int i = 0; i < 100; ++i)
        a.SendP2PPacket(to, LobbyBytes("r"), SendType::Reliable);
    const auto read = ReadPass(*peers.users[1]);
    const auto reliable =
        std::count(read.begin(), read.end(), std::pair<uint64_t, std::string>{a.GetSteamID(), "r"});
    EXPECT_EQ(reliable, 100);
    const auto unreliable = std::ptrdiff_t(read.size()) - reliable;
    EXPECT_GT(unreliable, 120);
    EXPECT_LT(unreliable, 280);
}

TEST(LoopbackLobbyPlatform, LobbiesCreateJoinTalkAndStartAGame)
{
    LoopbackPeers peers(3);
    LoopbackLobbyPlatform& owner = *peers.users[0];
    LoopbackLobbyPlatform& guest = *peers.users[1];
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
    guest.RunCallbacks();
    ASSERT_EQ(peers.logs[1]->events.back().result, 1);
    EXPECT_EQ(guest.GetLobbyByIndex(0), lobby);
    guest.JoinLobby(lobby);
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
    EXPECT_EQ(peers.users[2]->GetLobbyByIndex(0), 0u) << "a full lobby is not listed";

    // Lobby data is the owner's; member data each member's own.
    EXPECT_FALSE(guest.SetLobbyData(lobby, "Track", "x"));
    EXPECT_TRUE(owner.SetLobbyData(lobby, "Track", "Loop"));
    guest.SetLobbyMemberData(lobby, "Car", "Skar");
    peers.RunAll();
    EXPECT_EQ(guest.GetLobbyData(lobby, "Track"), "Loop");
    EXPECT_EQ(guest.GetLobbyData(lobby, "Missing"), "");
    EXPECT_EQ(owner.GetLobbyMemberData(lobby, guest.GetSteamID(), "Car"), "Skar");
    const std::vector<Event>& guestEvents = peers.logs[1]->events;
    ASSERT_GE(guestEvents.size(), 2u);
    EXPECT_EQ(guestEvents[guestEvents.size() - 2].user, lobby) << "lobby data: member id = lobby id";
    EXPECT_EQ(guestEvents.back().user, guest.GetSteamID());

    // Chat reaches every member, the sender too, and can be read back by id.
    const std::array<uint8_t, 3> hi = {'h', 'i', 0};
    EXPECT_TRUE(guest.SendLobbyChatMsg(lobby, hi));
    peers.RunAll();
    EXPECT_EQ(ownerEvents.back().id, kLobbyChatMsg);
    EXPECT_EQ(guestEvents.back().id, kLobbyChatMsg);
    std::array<uint8_t, 1024> entry{};
    uint64_t speaker = 0;
    EXPECT_EQ(owner.GetLobbyChatEntry(lobby, ownerEvents.back().result, speaker, entry), 3u);
    EXPECT_EQ(speaker, guest.GetSteamID());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry.data())), "hi");

    // Only the owner starts the game; every member hears it.
    guest.SetLobbyGameServer(lobby, 0, 0, guest.GetSteamID());
    owner.SetLobbyGameServer(lobby, 0, 0, owner.GetSteamID());
    peers.RunAll();
    EXPECT_EQ(ownerEvents.back().id, kLobbyGameCreated);
    EXPECT_EQ(guestEvents.back().id, kLobbyGameCreated);
    EXPECT_EQ(guestEvents.back().other, owner.GetSteamID());
    EXPECT_EQ(
        std::ranges::count_if(guestEvents, [](const Event& event) { return event.id == kLobbyGameCreated; }),
        1);

    // An invitation is accepted at once.
    EXPECT_TRUE(owner.InviteUserToLobby(lobby, peers.users[2]->GetSteamID()));
    peers.RunAll();
    EXPECT_EQ(peers.logs[2]->events.back().id, kGameLobbyJoinRequested);
    EXPECT_EQ(peers.logs[2]->events.back().lobby, lobby);
}

TEST(LoopbackLobbyPlatform, LeavingPassesOwnershipAndADepartureIsALostConnection)
{
    LoopbackPeers peers(3);
    LoopbackLobbyPlatform& owner = *peers.users[0];
    owner.CreateLobby(2, 4);
    peers.RunAll();
    const uint64_t lobby = peers.logs[0]->events[0].lobby;
    peers.users[1]->JoinLobby(lobby);
    peers.users[2]->JoinLobby(lobby);
    peers.RunAll();
    owner.LeaveLobby(lobby);
    peers.RunAll();
    EXPECT_EQ(peers.users[1]->GetLobbyOwner(lobby), peers.users[1]->GetSteamID()) << "the earliest member";
    EXPECT_EQ(peers.logs[2]->events.back().bits, kMemberLeft);

    const uint64_t gone = peers.users[1]->GetSteamID();
    peers.users[1].reset();
    peers.users[2]->RunCallbacks();
    const std::vector<Event>& events = peers.logs[2]->events;
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].id, kLobbyChatUpdate);
    EXPECT_EQ(events[events.size() - 2].bits, kMemberDisconnected);
    EXPECT_EQ(events.back().id, kP2PSessionConnectFail);
    EXPECT_EQ(events.back().user, gone);
    EXPECT_EQ(peers.users[2]->GetLobbyOwner(lobby), peers.users[2]->GetSteamID());
}
