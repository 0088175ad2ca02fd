// The LAN platform: starting only at a service that answers, packets among
// three instances in order per sender, a service that goes away, and a
// service that sends frames breaking the rules.
#include "platform/lobby/LobbyBackends.h"
#include "platform/lobby/LobbyIds.h"
#include "tests/platform/lobby/LobbyTestWorlds.h"
#include "tests/support/doubles/ScriptedSockets.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lobby
{
using lobbytest::Bytes;
using lobbytest::EventLog;
using lobbytest::Peers;
using wire::FrameWriter;
using wire::MessageType;

// Each address fails to start and logs exactly one line: empty, a host without a port, port 0, an
// octet over 255, only three parts, and port 1 on the local host. A platform that did not start
// refuses to send.
TEST(LanLobbyPlatform, StartsOnlyAtAServiceThatAnswers)
{
    std::vector<std::string> lines;
    for (const char* server :
         {"", "localhost", "127.0.0.1", "127.0.0.1:0", "300.0.0.1:5", "1.2.3:5", "127.0.0.1:1"})
    {
        SCOPED_TRACE(server);
        lines.clear();
        LanLobbyPlatform platform(server, net::SystemSockets(),
                                  [&](std::string_view line) { lines.emplace_back(line); });
        EXPECT_FALSE(platform.Start());
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_FALSE(platform.SendP2PPacket(1, Bytes("x"), SendType::Reliable));
    }
    // The factory makes a LAN platform for the same address, and it still fails at Start, so a
    // non-null result alone does not mean a usable backend.
    std::unique_ptr<LobbyPlatform> configured = MakeLobbyPlatform("lan", "127.0.0.1:1");
    ASSERT_NE(configured, nullptr);
    EXPECT_FALSE(configured->Start()) << "a configured backend that fails";
}

TEST(LanLobbyPlatform, ThreeInstancesGetEachOthersReliablePacketsInOrder)
{
    lobbytest::LanWorld world;
    Peers peers(world, 3);
    ASSERT_TRUE(peers.Started());
    peers.MeetInLobby();
    // In each of the 300 rounds every user sends one reliable packet to every user, itself
    // included, so each user gets 900 packets.
    constexpr int kEach = 300;
    for (int i = 0; i < kEach; ++i)
        for (const auto& from : peers.users)
            for (const auto& to : peers.users)
                from->SendP2PPacket(to->GetSteamID(), Bytes(std::to_string(i)), SendType::Reliable);
    peers.Settle();
    for (const auto& user : peers.users)
    {
        // next[sender] holds the number expected next from that sender, so each text must be 0, 1,
        // 2 and so on in order per sender; the three senders include the user itself.
        std::map<uint64_t, int> next;
        for (const auto& [sender, text] : lobbytest::ReadPass(*user))
            EXPECT_EQ(text, std::to_string(next[sender]++));
        EXPECT_EQ(next.size(), 3u);
        for (const auto& [sender, count] : next)
            EXPECT_EQ(count, kEach);
    }
}

// Users that give no name go by the service's default, on their own end too,
// so a host lists itself with the name its peers see.
TEST(LanLobbyPlatform, UsersWithoutANameShareTheServicesDefault)
{
    lobbytest::LanWorld world;
    Peers peers(world, 2);
    ASSERT_TRUE(peers.Started());
    const uint64_t first = peers.users[0]->GetSteamID();
    EXPECT_EQ(peers.users[0]->GetPersonaName(), DefaultUserName(first));
    EXPECT_EQ(peers.users[0]->GetFriendPersonaName(first), DefaultUserName(first));
    EXPECT_EQ(peers.users[1]->GetFriendPersonaName(first), DefaultUserName(first));
    EXPECT_NE(DefaultUserName(first), DefaultUserName(peers.users[1]->GetSteamID()));
    // The new name reaches the other instance only after Settle.
    peers.users[1]->SetPersonaName("Named");
    peers.Settle();
    EXPECT_EQ(peers.users[0]->GetFriendPersonaName(peers.users[1]->GetSteamID()), "Named");
}

TEST(LanLobbyPlatform, TheServiceGoneEveryInstanceIsKickedAndLosesItsPeers)
{
    // The world lives on the heap so that the service can be destroyed while the instances live
    // on.
    auto world = std::make_unique<lobbytest::LanWorld>();
    Peers peers(*world, 3);
    ASSERT_TRUE(peers.Started());
    const uint64_t lobby = peers.MeetInLobby();
    // This packet is what later gives user 0 its one P2PSessionConnectFail for user 1.
    peers.users[0]->SendP2PPacket(peers.users[1]->GetSteamID(), Bytes("hi"), SendType::Reliable);
    world.reset();
    for (size_t i = 0; i < peers.users.size(); ++i)
    {
        SCOPED_TRACE(i);
        LobbyPlatform& user = *peers.users[i];
        // Each instance learns of the loss through RunCallbacks: one disconnect update for each of
        // the two others, then a kick, after which it has no members and cannot chat.
        user.RunCallbacks();
        const EventLog& log = *peers.logs[i];
        EXPECT_EQ(log.Count(kLobbyChatUpdate), 2u) << "both others lost";
        for (const Event& event : log.events)
            if (event.id == kLobbyChatUpdate)
            {
                EXPECT_EQ(event.bits, kMemberDisconnected);
            }
        ASSERT_EQ(log.Count(kLobbyKicked), 1u);
        EXPECT_EQ(user.GetNumLobbyMembers(lobby), 0);
        EXPECT_FALSE(user.SendLobbyChatMsg(lobby, Bytes("x")));
    }
    EXPECT_EQ(peers.logs[0]->Count(kP2PSessionConnectFail), 1u) << "the peer it had sent to";
}

namespace
{

// Writes a little-endian 4-byte length and 2-byte type, then bodyBytes zeros: LanRawFrame(2, 999,
// 0) gives 02 00 00 00 E7 03. The rows pair length 2 with no body and length 5 with three body
// bytes.
std::vector<uint8_t> LanRawFrame(uint32_t length, uint16_t type, size_t bodyBytes)
{
    std::vector<uint8_t> bytes = {uint8_t(length),       uint8_t(length >> 8), uint8_t(length >> 16),
                                  uint8_t(length >> 24), uint8_t(type),        uint8_t(type >> 8)};
    bytes.resize(bytes.size() + bodyBytes, 0);
    return bytes;
}

// A LAN platform whose service is a script: it greets the platform as user
// 7, a member of lobby 9 with peer 8, then sends what a row gives.
struct ScriptedService
{
    static constexpr uint64_t kSelf = 7, kPeer = 8, kLobby = 9;
    ScriptedService()
    {
        // The greeting is queued on the handle after probe, the one the test takes to be the
        // platform's connection, and that handle is kept for every later Send.
        const net::Handle probe = sockets.AddSocket();
        platform.SetStartStep(
            [this, probe]
            {
                std::vector<uint8_t> greeting;
                FrameWriter(greeting, MessageType::Welcome).U64(kSelf).Finish();
                // A lobby state for lobby 9 whose member count 2 is followed by the ids 7 and 8.
                FrameWriter(greeting, MessageType::LobbyState)
                    .U64(kLobby)
                    .U64(kSelf)
                    .I32(4)
                    .U8(1)
                    .U8(1)
                    .U32(2)
                    .U64(kSelf)
                    .U64(kPeer)
                    .Finish();
                sockets.QueueRead(probe + 1, greeting);
                handle = probe + 1;
            });
        // started stays false if Start fails, and each row asserts it before sending.
        started = platform.Start();
    }
    // Builds one frame of the given type, lets the caller write its fields, closes it with Finish
    // and queues it on the connection.
    void Send(MessageType type, const std::function<void(FrameWriter&)>& fields)
    {
        std::vector<uint8_t> bytes;
        FrameWriter frame(bytes, type);
        fields(frame);
        frame.Finish();
        sockets.QueueRead(handle, bytes);
    }
    net::ScriptedSockets sockets;
    std::vector<std::string> lines;
    // Declared after sockets and lines, since its initializer uses both and members are built in
    // declaration order.
    LanLobbyPlatform platform{"127.0.0.1:5", sockets,
                              [this](std::string_view line) { lines.emplace_back(line); }};
    // Stays kInvalidHandle until the start step sets it.
    net::Handle handle = net::kInvalidHandle;
    bool started = false;
};

struct LanHostileRow
{
    const char* name;
    std::function<void(ScriptedService&)> send;
    // loses means the frame must end the connection with exactly one log line and one kick; check,
    // when set, runs afterwards.
    bool loses;
    std::function<void(ScriptedService&)> check;
};

} // namespace

TEST(LanLobbyPlatform, HostileFramesFromTheServiceEndTheConnectionWithAKick)
{
    // One byte over the chat cap; the row lambda takes it by reference, and it lives until the
    // loop over the rows ends.
    const std::vector<uint8_t> longChat(wire::kMaxChatBytes + 1, 'c');
    const LanHostileRow rows[] = {
        {"length 0", [](ScriptedService& s) { s.sockets.QueueRead(s.handle, LanRawFrame(0, 0, 0)); }, true,
         nullptr},
        {"length 5",
         [](ScriptedService& s)
         { s.sockets.QueueRead(s.handle, LanRawFrame(5, uint16_t(MessageType::Event), 3)); },
         true, nullptr},
        {"length 2^32 - 1",
         [](ScriptedService& s) { s.sockets.QueueRead(s.handle, LanRawFrame(0xFFFFFFFFu, 101, 8)); }, true,
         nullptr},
        {"unknown type", [](ScriptedService& s) { s.sockets.QueueRead(s.handle, LanRawFrame(2, 999, 0)); },
         true, nullptr},
        {"an instance's message",
         [](ScriptedService& s) { s.Send(MessageType::ListLobbies, [](FrameWriter&) {}); }, true, nullptr},
        {"string without end",
         [](ScriptedService& s)
         { s.Send(MessageType::Persona, [](FrameWriter& f) { f.U64(8).U8(0).U32(1000).U8('n'); }); },
         true, nullptr},
        {"chat over its cap",
         [&](ScriptedService& s)
         { s.Send(MessageType::ChatEntry, [&](FrameWriter& f) { f.U64(9).I32(1).U64(8).Bytes(longChat); }); },
         true, nullptr},
        {"greeting twice",
         [](ScriptedService& s) { s.Send(MessageType::Welcome, [](FrameWriter& f) { f.U64(3); }); }, true,
         nullptr},
        {"event of no known id",
         [](ScriptedService& s) {
             s.Send(MessageType::Event, [](FrameWriter& f) { f.I32(77).U64(0).U64(0).U64(0).I32(0).U32(0); });
         },
         true, nullptr},
        {"300 members",
         [](ScriptedService& s)
         {
             s.Send(MessageType::LobbyState,
                    [](FrameWriter& f)
                    {
                        // A member count of 300 followed by 300 ids, so the frame itself is
                        // complete.
                        f.U64(9).U64(7).I32(4).U8(1).U8(1).U32(300);
                        for (uint64_t i = 0; i < 300; ++i)
                            f.U64(i);
                    });
         },
         true, nullptr},
        {"state of a lobby left meanwhile",
         [](ScriptedService& s)
         {
             // The platform leaves lobby 9 first, so the state that follows is ignored without a
             // kick and the lobby stays at zero members.
             s.platform.LeaveLobby(9);
             s.Send(MessageType::LobbyState,
                    [](FrameWriter& f) { f.U64(9).U64(7).I32(4).U8(1).U8(1).U32(2).U64(7).U64(8); });
         },
         false, [](ScriptedService& s) { EXPECT_EQ(s.platform.GetNumLobbyMembers(9), 0); }},
        {"packet over 16,384 bytes",
         [](ScriptedService& s)
         {
             // One byte over kMaxPacketBytes: the packet is dropped, but the connection is kept.
             const std::vector<uint8_t> big(wire::kMaxPacketBytes + 1, 1);
             s.Send(MessageType::Packet, [&](FrameWriter& f) { f.U64(8).Bytes(big); });
         },
         false,
         [](ScriptedService& s)
         {
             std::array<uint8_t, 16> buffer{};
             ReceivedPacket packet;
             EXPECT_FALSE(s.platform.ReadP2PPacket(buffer, packet)) << "dropped whole";
         }},
        {"10,000 chat entries",
         [](ScriptedService& s)
         {
             // Chat ids 1 to 10000, all from user 8 in lobby 9.
             for (int32_t i = 1; i <= 10000; ++i)
                 s.Send(MessageType::ChatEntry, [&](FrameWriter& f) { f.U64(9).I32(i).U64(8).Text("spam"); });
         },
         false,
         [](ScriptedService& s)
         {
             std::array<uint8_t, 16> buffer{};
             uint64_t user = 0;
             // The newest entry still holds the 4 bytes of "spam" from user 8.
             EXPECT_EQ(s.platform.GetLobbyChatEntry(9, 10000, user, buffer), 4u);
             EXPECT_EQ(user, 8u);
             // Keeping 64 entries leaves ids 9937 to 10000, so 10000 - 64 = 9936 is the first id
             // gone.
             EXPECT_EQ(s.platform.GetLobbyChatEntry(9, 10000 - 64, user, buffer), 0u) << "the ring keeps 64";
         }},
    };
    for (const LanHostileRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A fresh service for each row, so a connection lost in one row does not carry into the
        // next.
        ScriptedService service;
        ASSERT_TRUE(service.started);
        EventLog log(service.platform);
        row.send(service);
        // The kick and any other events are delivered only here.
        service.platform.RunCallbacks();
        EXPECT_EQ(!service.platform.Connected(), row.loses);
        EXPECT_EQ(service.lines.size(), row.loses ? 1u : 0u);
        EXPECT_EQ(log.Count(kLobbyKicked), row.loses ? 1u : 0u);
        if (row.check) row.check(service);
    }
}

} // namespace lobby
