// Seeds of SessionMessageFuzz: each message as a peer sends it, with the
// picking byte in front.
#include "fuzz/support/SeedFolder.h"
#include "tests/game/root/context/krSessionPayloads.h"

#include <string>

namespace
{
std::vector<uint8_t> Picked(uint8_t pick, std::vector<uint8_t> payload)
{
    payload.insert(payload.begin(), pick);
    return payload;
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    seeds.Add("ping", Picked(0, {0}));
    seeds.Add("progress", Picked(1, {249}));
    seeds.Add("confirm", Picked(2, {42, 0, 0, 0}));
    seeds.Add("addplayer", Picked(3, AddPlayerPayload(u"Player", 2, 1)));
    seeds.Add("event", Picked(4, TextPayload("Chat('hello', 1.5, true, nil)")));
    seeds.Add("disconnect", Picked(5, {}));
    // Names only: nothing handles them.
    seeds.Add("creategame", Picked(6, {1, 2, 3}));
    seeds.Add("joingame", Picked(7, {}));
    seeds.Add("terminate", Picked(8, {0}));
    return 0;
}
