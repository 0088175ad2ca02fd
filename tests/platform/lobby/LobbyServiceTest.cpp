// The lobby service against instances that break the rules: each row sends
// its bytes from a member of a lobby, and the service either closes that
// connection alone or refuses the act, while the other instances go on.
#include "platform/lobbyservice/LobbyService.h"
#include "platform/lobby/LobbyWire.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lobby
{
using wire::FrameWriter;
using wire::MessageType;

namespace
{

struct ServiceFrame
{
    uint16_t type;
    std::vector<uint8_t> body;
};

// One instance on the service, reading what the service sends it.
struct ServiceInstance
{
    // Greets the service with Hello, carrying the given version and empty text, then reads the
    // reply. If the first frame's body is exactly 8 bytes, it becomes this instance's user id;
    // otherwise the id stays 0. at(0) throws when the service sent nothing back.
    explicit ServiceInstance(LobbyService& service, uint32_t version = wire::kProtocolVersion)
        : service(service), connection(service.Open())
    {
        std::vector<uint8_t> hello;
        FrameWriter(hello, MessageType::Hello).U32(version).Text("").Finish();
        Send(hello);
        id = Take().at(0).body.size() == 8 ? wire::FrameReader(frames[0].body).U64() : 0;
    }
    // && short-circuits, so after one refused frame later sends never reach the service and open
    // stays false.
    void Send(std::span<const uint8_t> bytes) { open = open && service.Receive(connection, bytes); }
    // The writer appends to bytes; Finish must run before sending, after the caller's fields are
    // written.
    void Send(MessageType type, const std::function<void(FrameWriter&)>& fields)
    {
        std::vector<uint8_t> bytes;
        FrameWriter frame(bytes, type);
        fields(frame);
        frame.Finish();
        Send(bytes);
    }
    // Every frame sent since the last call.
    const std::vector<ServiceFrame>& Take()
    {
        // Clearing first makes frames, Count and frames[0] refer only to this batch, not the
        // connection's history.
        frames.clear();
        std::vector<uint8_t>* out = service.Outgoing(connection);
        // A null buffer, as after the service closed the connection, gives an empty batch.
        if (!out) return frames;
        wire::FrameSplitter splitter;
        splitter.Append(*out);
        uint16_t type = 0;
        std::span<const uint8_t> body;
        // Each body is copied out because the buffer is cleared below. That clear drops every
        // byte, including any after the last whole frame.
        while (splitter.Next(type, body) == wire::FrameSplitter::Result::Frame)
            frames.push_back({type, {body.begin(), body.end()}});
        out->clear();
        return frames;
    }
    // Keeps only Event frames that ReadEvent parses; other types are lost, since this consumes the
    // buffer like Take.
    std::vector<Event> Events()
    {
        std::vector<Event> events;
        for (const ServiceFrame& frame : Take())
        {
            wire::FrameReader reader(frame.body);
            Event event;
            if (frame.type == uint16_t(MessageType::Event) && wire::ReadEvent(reader, event))
                events.push_back(event);
        }
        return events;
    }
    size_t Count(MessageType type) const
    {
        return size_t(std::ranges::count(frames, uint16_t(type), &ServiceFrame::type));
    }
    LobbyService& service;
    LobbyService::Connection connection;
    // Stays 0 when the greeting reply had no 8-byte body.
    uint64_t id = 0;
    // Becomes false once the service refuses a frame from this connection.
    bool open = true;
    std::vector<ServiceFrame> frames;
};

// Writes the 6-byte header by hand, length in four little-endian bytes and type in two, then
// bodyBytes zeros, so any length can go out whatever follows. For example, RawFrame(2, 999, 0)
// gives 02 00 00 00 E7 03.
std::vector<uint8_t> RawFrame(uint32_t length, uint16_t type, size_t bodyBytes)
{
    std::vector<uint8_t> bytes = {uint8_t(length),       uint8_t(length >> 8), uint8_t(length >> 16),
                                  uint8_t(length >> 24), uint8_t(type),        uint8_t(type >> 8)};
    bytes.resize(bytes.size() + bodyBytes, 0);
    return bytes;
}

// Owner A and member B in one lobby, owner C in another.
struct ServiceScene
{
    // Each lobby id comes from the first event its owner reads after creating it. The closing
    // Takes drop the join traffic, so every row starts with empty buffers.
    ServiceScene()
    {
        a.Send(MessageType::CreateLobby, [](FrameWriter& f) { f.I32(2).I32(4); });
        lobbyA = a.Events().at(0).lobby;
        c.Send(MessageType::CreateLobby, [](FrameWriter& f) { f.I32(2).I32(4); });
        lobbyC = c.Events().at(0).lobby;
        // The lambda reads lobbyA when Send calls it, after it was set above.
        b.Send(MessageType::JoinLobby, [this](FrameWriter& f) { f.U64(lobbyA); });
        a.Take();
        b.Take();
    }
    std::vector<std::string> lines;
    // Members start in declaration order: lines before the service that writes to it, and the
    // service before the instances whose constructors call Open.
    LobbyService service{[this](std::string_view line) { lines.emplace_back(line); }};
    ServiceInstance a{service}, b{service}, c{service};
    uint64_t lobbyA = 0, lobbyC = 0;
};

struct ServiceHostileRow
{
    const char* name;
    // closes says the service must drop B and log exactly one line; a null check is skipped.
    std::function<void(ServiceScene&)> send; // from B
    bool closes;
    std::function<void(ServiceScene&)> check;
};

} // namespace

TEST(LobbyService, HostileFramesCloseOnlyTheirConnectionAndRefusedActsChangeNothing)
{
    // One byte over each cap, the smallest size that breaks it.
    const std::vector<uint8_t> longKey(wire::kMaxKeyBytes + 1, 'k');
    const std::vector<uint8_t> longChat(wire::kMaxChatBytes + 1, 'c');
    const ServiceHostileRow rows[] = {
        {"length 0", [](ServiceScene& s) { s.b.Send(RawFrame(0, 0, 0)); }, true, nullptr},
        {"length 5", [](ServiceScene& s) { s.b.Send(RawFrame(5, uint16_t(MessageType::JoinLobby), 3)); },
         true, nullptr},
        {"length 2^32 - 1", [](ServiceScene& s) { s.b.Send(RawFrame(0xFFFFFFFFu, 1, 16)); }, true, nullptr},
        {"unknown type", [](ServiceScene& s) { s.b.Send(RawFrame(2, 999, 0)); }, true, nullptr},
        {"a service's message",
         [](ServiceScene& s) { s.b.Send(MessageType::Welcome, [](FrameWriter& f) { f.U64(5); }); }, true,
         nullptr},
        {"string without end",
         [](ServiceScene& s) {
             s.b.Send(MessageType::SetMemberData, [&](FrameWriter& f) { f.U64(s.lobbyA).U32(1000).U8('k'); });
         },
         true, nullptr},
        {"key over its cap",
         [&](ServiceScene& s) {
             s.b.Send(MessageType::SetMemberData,
                      [&](FrameWriter& f) { f.U64(s.lobbyA).Bytes(longKey).Text("v"); });
         },
         true, nullptr},
        {"chat over its cap",
         [&](ServiceScene& s)
         { s.b.Send(MessageType::Chat, [&](FrameWriter& f) { f.U64(s.lobbyA).Bytes(longChat); }); },
         true, nullptr},
        {"greeting twice",
         [](ServiceScene& s)
         { s.b.Send(MessageType::Hello, [](FrameWriter& f) { f.U32(1).Text("again"); }); },
         true, nullptr},
        {"10,000 chat messages",
         [](ServiceScene& s)
         {
             // Flooding alone never closes B; the check expects two frames at A for each of the
             // 10,000 chats.
             for (int i = 0; i < 10000; ++i)
                 s.b.Send(MessageType::Chat, [&](FrameWriter& f) { f.U64(s.lobbyA).Text("spam"); });
         },
         false,
         [](ServiceScene& s) { EXPECT_EQ(s.a.Take().size(), 20000u) << "each entry, then its event"; }},
        {"joining twice",
         [](ServiceScene& s) { s.b.Send(MessageType::JoinLobby, [&](FrameWriter& f) { f.U64(s.lobbyA); }); },
         false,
         [](ServiceScene& s)
         {
             // A hears nothing, while B still gets one event reporting kEnterSuccess.
             EXPECT_TRUE(s.a.Events().empty()) << "nobody hears a second entry";
             const std::vector<Event> events = s.b.Events();
             ASSERT_EQ(events.size(), 1u);
             EXPECT_EQ(events[0].result, kEnterSuccess);
         }},
        {"packet to a user of another lobby",
         [](ServiceScene& s)
         { s.b.Send(MessageType::SendPacket, [&](FrameWriter& f) { f.U64(s.c.id).U8(2).Text("x"); }); },
         false,
         [](ServiceScene& s)
         {
             // C receives no frame; B alone gets kP2PSessionConnectFail naming C's id.
             EXPECT_EQ(s.c.Take().size(), 0u);
             const std::vector<Event> events = s.b.Events();
             ASSERT_EQ(events.size(), 1u);
             EXPECT_EQ(events[0].id, kP2PSessionConnectFail);
             EXPECT_EQ(events[0].user, s.c.id);
         }},
        {"packet over 16,384 bytes",
         [](ServiceScene& s)
         {
             // One byte over kMaxPacketBytes; the check expects A to get nothing at all.
             const std::vector<uint8_t> big(wire::kMaxPacketBytes + 1, 1);
             s.b.Send(MessageType::SendPacket, [&](FrameWriter& f) { f.U64(s.a.id).U8(2).Bytes(big); });
         },
         false, [](ServiceScene& s) { EXPECT_EQ(s.a.Take().size(), 0u) << "dropped whole"; }},
        {"lobby data from a member",
         [](ServiceScene& s) {
             // B is a member but not the owner of A's lobby, so A seeing no frame shows the change
             // was refused.
             s.b.Send(MessageType::SetLobbyData,
                      [&](FrameWriter& f) { f.U64(s.lobbyA).Text("Track").Text("x"); });
         },
         false, [](ServiceScene& s) { EXPECT_EQ(s.a.Take().size(), 0u); }},
        {"member data for another lobby",
         [](ServiceScene& s) {
             // B never joined C's lobby, and C hears nothing of the attempt.
             s.b.Send(MessageType::SetMemberData,
                      [&](FrameWriter& f) { f.U64(s.lobbyC).Text("Car").Text("x"); });
         },
         false, [](ServiceScene& s) { EXPECT_EQ(s.c.Take().size(), 0u); }},
    };
    // Each row gets a fresh scene, so a closed B or a changed lobby never carries into the next
    // row.
    for (const ServiceHostileRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        ServiceScene scene;
        row.send(scene);
        EXPECT_EQ(!scene.b.open, row.closes);
        // Closing and logging go together: one line for a closed connection, none for a refused
        // act.
        EXPECT_EQ(scene.lines.size(), row.closes ? 1u : 0u);
        if (row.check) row.check(scene);
        if (!row.closes) continue;
        // B is gone as if its connection dropped; A and C go on.
        const std::vector<Event> events = scene.a.Events();
        ASSERT_FALSE(events.empty());
        // The last event A hears about B carries kMemberDisconnected.
        EXPECT_EQ(events.back().bits, kMemberDisconnected);
        // The owner's lobby still works after B's close: one event comes back to A.
        scene.a.Send(MessageType::SetLobbyData,
                     [&](FrameWriter& f) { f.U64(scene.lobbyA).Text("Track").Text("Loop"); });
        EXPECT_EQ(scene.a.Events().size(), 1u);
        // Two users remain, A and C; B was removed.
        EXPECT_EQ(scene.service.UserCount(), 2u);
    }
}

TEST(LobbyService, AFirstFrameThatIsNoGreetingClosesTheConnection)
{
    std::vector<std::string> lines;
    LobbyService service([&](std::string_view line) { lines.emplace_back(line); });
    const LobbyService::Connection connection = service.Open();
    std::vector<uint8_t> bytes;
    FrameWriter(bytes, MessageType::ListLobbies).Finish();
    // ListLobbies before any Hello is refused at once: Receive returns false and one line is
    // logged.
    EXPECT_FALSE(service.Receive(connection, bytes));
    // Once closed, the connection has no outgoing buffer left to read.
    EXPECT_EQ(service.Outgoing(connection), nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

TEST(LobbyService, ListsOnlyJoinableNotFullLobbiesOfTheSameVersionWithTheirData)
{
    LobbyService service;
    ServiceInstance owner(service), asker(service);
    // Capacity 1 with its creator inside, so this lobby is full from the start.
    owner.Send(MessageType::CreateLobby, [](FrameWriter& f) { f.I32(2).I32(1); }); // full at once
    owner.Send(MessageType::CreateLobby, [](FrameWriter& f) { f.I32(2).I32(4); });
    // The owner has not read since its greeting, so both creations' events arrive together; index
    // 2 holds the open lobby's id.
    const uint64_t open = owner.Events().at(2).lobby;
    owner.Send(MessageType::SetLobbyData, [&](FrameWriter& f) { f.U64(open).Text("Name").Text("Race"); });
    // An instance of another protocol version sees none of them.
    ServiceInstance old(service, wire::kProtocolVersion + 1);
    old.Send(MessageType::ListLobbies, [](FrameWriter&) {});
    const std::vector<Event> oldEvents = old.Events();
    ASSERT_EQ(oldEvents.size(), 1u);
    // Its list reports 0 matches.
    EXPECT_EQ(oldEvents[0].result, 0);
    // Drops whatever the asker had pending, so the counts below cover only the list reply.
    asker.Take();
    asker.Send(MessageType::ListLobbies, [](FrameWriter&) {});
    const std::vector<ServiceFrame>& frames = asker.Take();
    // Only the open lobby is described: one state frame and one data frame; the full lobby is
    // absent.
    EXPECT_EQ(asker.Count(MessageType::LobbyState), 1u);
    EXPECT_EQ(asker.Count(MessageType::LobbyData), 1u);
    ASSERT_EQ(asker.Count(MessageType::LobbyList), 1u);
    // The batch's last frame is the list event, with 1 match.
    wire::FrameReader event(frames.back().body);
    Event matches;
    ASSERT_TRUE(wire::ReadEvent(event, matches));
    EXPECT_EQ(matches.result, 1);
}

} // namespace lobby
