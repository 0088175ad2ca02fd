// Seeds of the packet harness: the packets of the hostile table in the Steam
// layer's tests, one frame each, and all of them in one input.
#include "fuzz/engine/net/P2PPacketFrames.h"
#include "fuzz/support/SeedFolder.h"
#include "tests/engine/net/krNetTestPeers.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    using namespace p2pfuzz;
    const fuzz::SeedFolder seeds(argc, argv);
    // One frame: its route byte and the packet it carries.
    struct Seed
    {
        const char* name;
        uint8_t route;
        std::vector<uint8_t> packet;
    };
    // Route 0 goes to the host from the other member, kToClient goes from the host to the client,
    // and kFromStranger comes from a non-member. "empty" and "seven" are shorter than the 8-byte
    // header, the largest packet is 16384 bytes in all, and the too-long one is one byte more.
    const Seed table[] = {
        {"empty", 0, {}},
        {"seven", 0, std::vector<uint8_t>(7, 0)},
        {"report-empty", 0, MakePacket(0, NetTestReport::ClassId, 0)},
        {"report", 0, MakePacket(0, NetTestReport::ClassId, 1)},
        {"report-to-own-address", 0, MakePacket(1, NetTestReport::ClassId, 1)},
        {"state-from-client", 0, MakePacket(7, NetTestState::ClassId, 76)},
        {"state-to-client", kToClient, MakePacket(7, NetTestState::ClassId, 76)},
        {"local-only", kToClient, MakePacket(7, NetTestLocal::ClassId, 4)},
        {"stranger", kFromStranger, MakePacket(0, NetTestReport::ClassId, 1)},
        {"largest", 0, MakePacket(0, 12345, 16376)},
        {"too-long", kToClient, MakePacket(1, NetTestReport::ClassId, 16377)},
    };
    // Packets under 1000 bytes also join one combined seed, which leaves out the two largest.
    std::string all;
    for (const Seed& seed : table)
    {
        std::string input;
        AppendFrame(input, seed.route, seed.packet);
        seeds.Add(seed.name, input);
        if (seed.packet.size() < 1000) AppendFrame(all, seed.route, seed.packet);
    }
    seeds.Add("all", all);
    return 0;
}
