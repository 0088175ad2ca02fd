// Seeds of the datagram harness: the hellos and broadcasts of the discovery
// tests, good and hostile.
#include "engine/core/scene/krScene.h"
#include "engine/net/krDirectDatagrams.h"
#include "fuzz/engine/net/P2PPacketFrames.h"
#include "fuzz/support/SeedFolder.h"

#include <string>

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    const int32_t id = int32_t(krScene::kFirstLocalId);
    const auto hello = [](int32_t connection)
    {
        // Token 0: the harness puts in the one the server handed out.
        const auto bytes = WriteUdpHello(connection, 0);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    // Each pair is one frame: a route byte and the datagram. Route 0 sends to the server from the
    // admitted client's address, kFromStranger moves the source to another address, and kToClient
    // sends to the searching client instead.
    const auto add =
        [&](const std::string& name, const std::vector<std::pair<uint8_t, std::vector<uint8_t>>>& list)
    {
        std::string input;
        for (const auto& [route, bytes] : list)
            p2pfuzz::AppendFrame(input, route, bytes);
        seeds.Add(name, input);
    };
    // A hello missing its last byte.
    std::vector<uint8_t> shortHello = hello(id);
    shortHello.pop_back();
    add("hello", {{0, hello(id)}});
    add("hello twice", {{0, hello(id)}, {0, hello(id)}});
    add("hello of 15 bytes", {{0, shortHello}});
    add("hello with a wrong id", {{0, hello(id + 1)}});
    add("hello from a wrong address", {{p2pfuzz::kFromStranger, hello(id)}});
    // The harness keeps a nonzero token, so this hello associates only if it matches the token
    // drawn for the run.
    const auto guessed = WriteUdpHello(id, 0x0123456789ABCDEFu);
    add("hello with a guessed token", {{0, std::vector<uint8_t>(guessed.begin(), guessed.end())}});
    // The middle frame has length 0 and carries an empty datagram.
    add("junk then a hello", {{0, std::vector<uint8_t>(40, 0xAB)}, {0, {}}, {0, hello(id)}});

    krServerInfo info;
    info.information = 7;
    info.name = krString(u"Srv");
    const auto broadcast = WriteDiscoveryDatagram(info, 7000, 7000);
    const std::vector<uint8_t> whole(broadcast.begin(), broadcast.end());
    add("broadcast", {{p2pfuzz::kToClient, whole}});
    std::vector<uint8_t> unterminated = whole;
    // 128 bytes from offset 12 are overwritten with 'y', so the seed carries a name field with no
    // terminator.
    std::fill(unterminated.begin() + 12, unterminated.begin() + 140, 'y');
    add("broadcast with a name without terminator", {{p2pfuzz::kToClient, unterminated}});
    // Filler datagrams of three sizes, the empty one among them, all sent to the client.
    for (const size_t size : {size_t(0), size_t(1163), size_t(1165)})
        add("broadcast of " + std::to_string(size) + " bytes",
            {{p2pfuzz::kToClient, std::vector<uint8_t>(size, 1)}});
    return 0;
}
