// Seeds of LobbyEventFuzz: the hostile lobby inputs of the script function
// tests, one frame each, and the small ones together.
#include "engine/net/krSteamScriptFunctions.h"
#include "fuzz/engine/net/LobbyEventFrames.h"
#include "fuzz/engine/net/P2PPacketFrames.h"
#include "fuzz/support/SeedFolder.h"
#include "tests/engine/net/krNetTestPeers.h"

#include <algorithm>

FUZZ_SEEDS_MAIN(argc, argv)
{
    using namespace lobbyfuzz;
    const fuzz::SeedFolder seeds(argc, argv);
    // Builds an 8-byte {target, message id} header with payload.size() fill bytes behind it, then
    // copies the payload over the fill, so "Go(1)" yields 13 bytes. It returns a std::string
    // because lobby frames carry their bytes as a string.
    const auto packet = [](int32_t target, int32_t messageId, std::string_view payload)
    {
        // Sized with the payload: g++ 12 takes an insert behind the header for a copy out of bounds.
        std::vector<uint8_t> bytes = p2pfuzz::MakePacket(target, messageId, payload.size());
        std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
        return std::string(bytes.begin(), bytes.end());
    };
    struct Seed
    {
        const char* name;
        Kind kind;
        std::string bytes;
    };
    // For data frames the first byte picks the key through the harness's modulo over its four
    // keys: 0 is Track, 1 is Car and 3 is the empty key. The 65535 bytes of the 64k seed fill a
    // u16 length exactly. "hi" is sent with its terminating NUL, and "short" is shorter than a
    // packet header.
    const Seed table[] = {
        {"lobby-data", kLobbyData, std::string(1, '\0') + "Loop"},
        {"lobby-data-64k", kLobbyData, std::string(1, '\0') + std::string(65534, 'x')},
        {"member-data", kMemberData, std::string(1, '\1') + "Skar"},
        {"member-data-empty-key", kMemberData, std::string(1, '\3')},
        {"chat", kChat, std::string("hi", 3)},
        {"chat-1024-no-nul", kChat, std::string(1024, 'a')},
        {"chat-longer", kChat, std::string(3000, 'b')},
        {"name", kPersonaName, "Peer"},
        {"report", kPacket, packet(0, NetTestReport::ClassId, "\x05")},
        {"report-to-own-address", kPacket, packet(1, NetTestReport::ClassId, "\x05")},
        {"event", kPacket, packet(0, kSteamScriptMessageId, "Go(1)")},
        {"event-chunk", kPacket, packet(0, kSteamScriptMessageId, "os.exit()")},
        {"short", kPacket, std::string(3, '\0')},
    };
    // Frames under 1100 bytes also go, in table order, into one combined seed, which leaves out
    // the 64k data and the 3000-byte chat.
    std::string all;
    for (const Seed& seed : table)
    {
        std::string input;
        AppendLobbyFrame(input, seed.kind, seed.bytes);
        seeds.Add(seed.name, input);
        if (seed.bytes.size() < 1100) AppendLobbyFrame(all, seed.kind, seed.bytes);
    }
    seeds.Add("all", all);
    return 0;
}
