// Seeds of RagdollWireFuzz: each message's payload as the driver's own
// writers make it, and a body-state record with a zero orientation.
#include "fuzz/support/SeedFolder.h"
#include "game/characters/krDriverMessages.h"

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    krMatrix34 launch = krMatrix34::Identity;
    launch.m[1][3] = 2.0f;
    seeds.Add("launch", EncodeLaunch(launch));
    krBodyState moving;
    moving.position = {1.0f, 2.0f, 3.0f, 0.0f};
    moving.linearVelocity = {0.0f, 5.0f, 0.0f, 0.0f};
    const krBodyState states[] = {moving, moving, moving};
    seeds.Add("sync", EncodeSync(states).bytes);
    krBodyState flat = moving;
    flat.orientation = {0.0f, 0.0f, 0.0f, 0.0f};
    seeds.Add("sync-zero-quaternion", EncodeSync({&flat, 1}).bytes);
    seeds.Add("steer", EncodeSteer({1.0f, 0.0f, -1.0f, 0.0f}));
    seeds.Add("jump", std::string_view("\0", 1));
    return 0;
}
