// Seeds of RespawnWireFuzz: respawn records as a teleport and an AI driver
// send them, and one a byte short.
#include "fuzz/support/SeedFolder.h"
#include "game/base/wire/krRespawnWire.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    krRespawnMessageData teleport;
    teleport.position = {120.5f, 14.0f, -3300.25f, 1.0f};
    teleport.orientation = {-0.1f, -0.7f, 0.0f, 0.70710677f};
    teleport.character = 1;
    seeds.Add("teleport", EncodeRespawnMessage(teleport));

    krRespawnMessageData path;
    path.velocity = {0.0f, -9.81f, 25.0f, 0.0f};
    const auto bytes = EncodeRespawnMessage(path);
    seeds.Add("path", bytes);
    seeds.Add("short", std::span(bytes).first(kRespawnWireSize - 1));
    return 0;
}
