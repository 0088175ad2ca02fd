// Seeds of LobbyProtocolFuzz: frames as the tests send them, written by the
// protocol's own writer: an instance's session (greeting, a lobby with data,
// chat and packets), a service's messages to an instance, and the hostile
// frames of the tests.
#include "fuzz/support/SeedFolder.h"
#include "platform/lobby/LobbyWire.h"

#include <vector>

using lobby::wire::FrameWriter;
using lobby::wire::MessageType;

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    // Fixed ids that recur across frames. The hosting session uses kLobby + 1 and kOwner + 1 in
    // place of these.
    constexpr uint64_t kLobby = 0x0186000000000001ull;
    constexpr uint64_t kOwner = 0x0110000180000001ull;

    std::vector<uint8_t> session;
    FrameWriter(session, MessageType::Hello).U32(lobby::wire::kProtocolVersion).Text("p1").Finish();
    FrameWriter(session, MessageType::ListLobbies).Finish();
    FrameWriter(session, MessageType::JoinLobby).U64(kLobby).Finish();
    FrameWriter(session, MessageType::SetMemberData).U64(kLobby).Text("Car").Text("Skar").Finish();
    // An explicit length of 3 keeps the trailing 0 byte in the text, which a string_view made from
    // the bare literal would stop before.
    FrameWriter(session, MessageType::Chat).U64(kLobby).Text(std::string_view("hi\0", 3)).Finish();
    FrameWriter(session, MessageType::SendPacket).U64(kOwner).U8(2).Text("progress").Finish();
    FrameWriter(session, MessageType::LeaveLobby).U64(kLobby).Finish();
    seeds.Add("instance joins and talks", session);

    std::vector<uint8_t> hosting;
    // Greets with an empty name.
    FrameWriter(hosting, MessageType::Hello).U32(lobby::wire::kProtocolVersion).Text("").Finish();
    FrameWriter(hosting, MessageType::CreateLobby).I32(2).I32(4).Finish();
    FrameWriter(hosting, MessageType::SetLobbyData).U64(kLobby + 1).Text("Track").Text("Loop").Finish();
    FrameWriter(hosting, MessageType::SetJoinable).U64(kLobby + 1).U8(0).Finish();
    FrameWriter(hosting, MessageType::SetLimit).U64(kLobby + 1).I32(2).Finish();
    FrameWriter(hosting, MessageType::SetGameServer).U64(kLobby + 1).U32(0).U16(0).U64(kOwner).Finish();
    FrameWriter(hosting, MessageType::Invite).U64(kLobby + 1).U64(kOwner + 1).Finish();
    seeds.Add("instance hosts", hosting);

    std::vector<uint8_t> service;
    FrameWriter(service, MessageType::Persona).U64(8).U8(1).Text("p2").Finish();
    // The lobby and user ids 9 and 7 are the ones the platform greeting in LobbyProtocolFuzz sets
    // up. The count of 2 is followed by the two user ids 7 and 8, where that greeting gives a
    // count of 1 and one id.
    FrameWriter(service, MessageType::LobbyState)
        .U64(9)
        .U64(7)
        .I32(4)
        .U8(1)
        .U8(1)
        .U32(2)
        .U64(7)
        .U64(8)
        .Finish();
    FrameWriter(service, MessageType::LobbyData).U64(9).Text("Track").Text("Loop").Finish();
    FrameWriter(service, MessageType::MemberData).U64(9).U64(8).Text("Car").Text("Skar").Finish();
    FrameWriter(service, MessageType::ChatEntry)
        .U64(9)
        .I32(1)
        .U64(8)
        .Text(std::string_view("hi\0", 3))
        .Finish();
    FrameWriter(service, MessageType::Event).I32(507).U64(9).U64(8).U64(0).I32(1).U32(0).Finish();
    FrameWriter(service, MessageType::Packet).U64(8).Text("progress").Finish();
    FrameWriter(service, MessageType::LobbyList).U32(1).U64(9).Finish();
    FrameWriter(service, MessageType::LobbyDataGone).U64(9).Text("Track").Finish();
    FrameWriter(service, MessageType::UserGone).U64(8).Finish();
    seeds.Add("service to an instance", service);

    // These are bytes written by hand rather than by FrameWriter, so the frames can hold lengths
    // the writer would not produce.
    seeds.Add("length 0", std::vector<uint8_t>{0, 0, 0, 0, 0, 0});
    seeds.Add("length 5", std::vector<uint8_t>{5, 0, 0, 0, 4, 0, 1, 2, 3});
    seeds.Add("length 2^32 - 1", std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 1, 0});
    std::vector<uint8_t> endless;
    // The body is built from U32 and U8 calls rather than Text: a 1000 followed by a single byte.
    FrameWriter(endless, MessageType::Hello).U32(1).U32(1000).U8('n').Finish();
    seeds.Add("string without end", endless);
    return 0;
}
