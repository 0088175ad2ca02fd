// Seeds of CarWireFuzz: each record as its encoder writes it, behind the byte
// that picks it.
#include "fuzz/support/SeedFolder.h"
#include "game/base/wire/krRespawnWire.h"
#include "game/car/state/net/krCarWireRecords.h"

#include <vector>

namespace
{
// Builds one seed: the kind byte, then the encoder's bytes. The harness picks the case by the
// first byte modulo 6, so kinds 0 to 5 each reach their own decoder unchanged; for example, kind 1
// followed by the encoded state goes to DecodeCarState.
template <size_t N> std::vector<uint8_t> Picked(uint8_t kind, const std::array<uint8_t, N>& bytes)
{
    std::vector<uint8_t> seed{kind};
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    return seed;
}
} // namespace

FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);
    krCarControls controls;
    controls.Throttle = 1.0f;
    controls.Steering = -0.5f;
    controls.Gear = 3;
    controls.Fire[0] = 1;
    seeds.Add("controls", Picked(0, EncodeCarControls(controls)));
    krCarState state;
    state.Position = {10.0f, 2.0f, -40.0f, 1.0f};
    state.LinearVelocity.z = -30.0f;
    state.Health = 800.0f;
    state.BoostAmount = 0.5f;
    state.Respawned = 1;
    seeds.Add("state", Picked(1, EncodeCarState(state)));
    seeds.Add("destroy", Picked(2, EncodeCarDestroy({1, 1, 0})));
    // Kind 3 is only decoded, never applied to the car; 250 is finite and not negative, as that
    // case checks.
    seeds.Add("respawn", Picked(3, EncodeRespawnCar(250.0f)));
    krRespawnMessageData place;
    place.position = {120.0f, 4.0f, -35.0f, 0.0f};
    // 0.70710677 squared twice sums to about 1, so this orientation passes the unit-length check
    // that case 4 makes.
    place.orientation = {0.0f, 0.70710677f, 0.0f, 0.70710677f};
    seeds.Add("placed", Picked(4, EncodeRespawnMessage(place)));
    place.character = 1;
    seeds.Add("driver placed", Picked(4, EncodeRespawnMessage(place)));
    // Byte 5 falls to the default case, the stunt-end decoder, with a one-byte payload.
    seeds.Add("stunt end", std::vector<uint8_t>{5, 0});
    return 0;
}
