// Arbitrary packets from loopback users into a Steam host and a client: the
// gate and the pump must drop what they cannot deliver without reading past a
// packet, and every probe hears only payloads of the sizes its rows allow.
#include "fuzz/engine/net/P2PPacketFrames.h"
#include "fuzz/support/FuzzCheck.h"
#include "tests/engine/net/krNetTestPeers.h"

namespace
{
constexpr uint64_t kFuzzHost = 0x0110000180000001ull;
constexpr uint64_t kFuzzClient = 0x0110000112345678ull;
constexpr uint64_t kFuzzOther = 0x0110000100000003ull;
constexpr uint64_t kFuzzStranger = 0x0110000100000099ull;

void CheckHeardSizes(const NetProbe& probe)
{
    for (const NetProbe::Heard& heard : probe.heard)
        FUZZ_CHECK(heard.messageId == NetTestState::ClassId ? heard.size == 76 : heard.size == 1);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetTestSession session({kFuzzHost, kFuzzClient, kFuzzOther});
    lobby::LoopbackLobbyPlatform stranger(session.hub, kFuzzStranger);
    stranger.Start();
    NetTestPeer& host = session.Host();
    NetTestPeer& client = session.Client(0);
    NetProbe& hostEntity = host.AddEntity(7);
    NetProbe& clientEntity = client.AddEntity(7);
    lobby::LobbyPlatform& other = *session.Client(1).platform;
    size_t position = 0;
    while (const std::optional<p2pfuzz::Frame> frame = p2pfuzz::NextFrame({data, size}, position))
    {
        const uint8_t route = frame->route;
        lobby::LobbyPlatform& from = (route & p2pfuzz::kFromStranger)
                                         ? static_cast<lobby::LobbyPlatform&>(stranger)
                                     : (route & p2pfuzz::kToClient) ? *host.platform
                                                                    : other;
        const uint64_t to = (route & p2pfuzz::kToClient) ? kFuzzClient : kFuzzHost;
        from.SendP2PPacket(to, frame->bytes, lobby::SendType::Reliable);
    }
    for (int pass = 0; pass < 2; ++pass)
        session.PumpAll();
    for (const NetProbe* probe : {&host.root, &client.root, &hostEntity, &clientEntity})
        CheckHeardSizes(*probe);
    return 0;
}
