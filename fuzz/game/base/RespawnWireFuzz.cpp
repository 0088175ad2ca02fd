// A respawn record from another player: refused unless it is exactly the wire
// size, and what is accepted encodes back to the same bytes but the padding.
#include "fuzz/support/FuzzCheck.h"
#include "game/base/wire/krRespawnWire.h"

#include <algorithm>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> payload(data, size);
    const std::optional<krRespawnMessageData> record = DecodeRespawnMessage(payload);
    FUZZ_CHECK(record.has_value() == (size == kRespawnWireSize));
    if (!record) return 0;
    const auto again = EncodeRespawnMessage(*record);
    FUZZ_CHECK(std::equal(again.begin(), again.begin() + 49, payload.begin()));
    FUZZ_CHECK(again[49] == 0 && again[50] == 0 && again[51] == 0);
    return 0;
}
