// The lobby protocol on fuzz-made bytes, read by both ends: by the service as
// what one instance sends, beside two well-behaved instances, and by a LAN
// platform as what its service sends after greeting it. Whatever the bytes,
// nothing crashes, the well-behaved instances stay, what the service sends
// them still splits into whole frames, and no packet read is longer than a
// packet may be.
#include "fuzz/support/FuzzCheck.h"
#include "platform/lobby/LanLobbyPlatform.h"
#include "platform/lobbyservice/LobbyService.h"
#include "tests/support/doubles/ScriptedSockets.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace
{

using lobby::wire::FrameWriter;
using lobby::wire::MessageType;

void Quiet(std::string_view) {}

std::vector<uint8_t> Greeting(uint32_t version)
{
    std::vector<uint8_t> bytes;
    FrameWriter(bytes, MessageType::Hello).U32(version).Text("fuzz").Finish();
    return bytes;
}

bool SplitsWhole(const std::vector<uint8_t>& bytes)
{
    lobby::wire::FrameSplitter frames;
    frames.Append(bytes);
    uint16_t type = 0;
    std::span<const uint8_t> body;
    lobby::wire::FrameSplitter::Result result;
    while ((result = frames.Next(type, body)) == lobby::wire::FrameSplitter::Result::Frame)
    {
    }
    return result == lobby::wire::FrameSplitter::Result::Waiting;
}

void FeedService(std::span<const uint8_t> input)
{
    lobby::LobbyService service(&Quiet);
    const auto owner = service.Open();
    const auto member = service.Open();
    std::vector<uint8_t> setUp = Greeting(lobby::wire::kProtocolVersion);
    FrameWriter(setUp, MessageType::CreateLobby).I32(2).I32(4).Finish();
    service.Receive(owner, setUp);
    service.Receive(member, Greeting(lobby::wire::kProtocolVersion));
    const auto fuzzed = service.Open();
    // In two pieces, so frames also arrive cut.
    const size_t half = input.size() / 2;
    if (service.Receive(fuzzed, input.first(half))) service.Receive(fuzzed, input.subspan(half));
    FUZZ_CHECK(service.UserCount() >= 2);
    FUZZ_CHECK(SplitsWhole(*service.Outgoing(owner)));
    FUZZ_CHECK(SplitsWhole(*service.Outgoing(member)));
    service.Close(fuzzed);
}

void FeedPlatform(std::span<const uint8_t> input)
{
    net::ScriptedSockets sockets;
    lobby::LanLobbyPlatform platform("127.0.0.1:5", sockets, &Quiet);
    const net::Handle connection = sockets.AddSocket() + 1;
    platform.SetStartStep(
        [&]
        {
            std::vector<uint8_t> greeting;
            FrameWriter(greeting, MessageType::Welcome).U64(7).Finish();
            FrameWriter(greeting, MessageType::LobbyState)
                .U64(9)
                .U64(7)
                .I32(4)
                .U8(1)
                .U8(1)
                .U32(1)
                .U64(7)
                .Finish();
            sockets.QueueRead(connection, greeting);
        });
    FUZZ_CHECK(platform.Start());
    sockets.QueueRead(connection, {input.begin(), input.end()});
    platform.RunCallbacks();
    std::array<uint8_t, lobby::wire::kMaxPacketBytes> buffer;
    lobby::ReceivedPacket packet;
    while (platform.ReadP2PPacket(buffer, packet))
        FUZZ_CHECK(packet.length <= buffer.size());
    uint64_t user = 0;
    for (int32_t entry = 0; entry < 4; ++entry)
        FUZZ_CHECK(platform.GetLobbyChatEntry(9, entry, user, std::span(buffer).first(16)) <= 16);
    FUZZ_CHECK(platform.GetNumLobbyMembers(9) <= int32_t(lobby::wire::kMaxMembers));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> input(data, size);
    FeedService(input);
    FeedPlatform(input);
    return 0;
}
