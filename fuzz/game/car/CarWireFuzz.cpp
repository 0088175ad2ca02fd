// The decoders of the car's records from other machines on fuzz-made bytes:
// the first byte picks the record (controls, state, destroy, respawn), the
// rest is the payload. What a decoder takes is finite and in range, and
// encoding it again gives a payload that decodes to the same record.
#include "fuzz/support/FuzzCheck.h"
#include "game/car/krCarWireRecords.h"

#include <cmath>
#include <cstring>

namespace
{
bool Finite(const krVertex& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

template <class Record> bool SameBytes(const Record& a, const Record& b)
{
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::span<const uint8_t> payload(data + 1, size - 1);
    switch (data[0] % 4)
    {
    case 0:
        if (const std::optional<krCarControls> controls = DecodeCarControls(payload))
        {
            FUZZ_CHECK(payload.size() == kCarControlsWireSize);
            FUZZ_CHECK(controls->Throttle >= 0.0f && controls->Throttle <= 1.0f);
            FUZZ_CHECK(controls->Brake >= 0.0f && controls->Brake <= 1.0f);
            FUZZ_CHECK(controls->Steering >= -1.0f && controls->Steering <= 1.0f);
            FUZZ_CHECK(controls->Gear >= -1 && controls->Gear <= 6);
            FUZZ_CHECK(controls->padding0 == 0 && controls->padding1 == 0);
            FUZZ_CHECK(SameBytes(*DecodeCarControls(EncodeCarControls(*controls)), *controls));
        }
        break;
    case 1:
        if (const std::optional<krCarState> state = DecodeCarState(payload))
        {
            FUZZ_CHECK(Finite(state->Position) && Finite(state->LinearVelocity) &&
                       Finite(state->AngularVelocity));
            FUZZ_CHECK(std::isfinite(state->Health) && std::isfinite(state->BoostAmount));
            FUZZ_CHECK(SameBytes(*DecodeCarState(EncodeCarState(*state)), *state));
        }
        break;
    case 2:
        if (const std::optional<krCarDestroyRecord> record = DecodeCarDestroy(payload))
            FUZZ_CHECK(SameBytes(*DecodeCarDestroy(EncodeCarDestroy(*record)), *record));
        break;
    default:
        if (const std::optional<float> amount = DecodeRespawnCar(payload))
            FUZZ_CHECK(std::isfinite(*amount) && *amount >= 0.0f);
        break;
    }
    return 0;
}
