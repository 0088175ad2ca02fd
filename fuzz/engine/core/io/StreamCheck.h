#pragma once
// An opened entry read the ways the engine reads: whole, then in pieces after
// seeks from every origin, with seeks before the start and past the end among
// them. Every read must give the bytes the harness's own model expects.
#include "engine/core/io/krReadStream.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzSteps.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace fuzz
{

inline void CheckStream(krReadStream& stream, std::span<const uint8_t> expected, uint64_t seed)
{
    const int32_t size = int32_t(expected.size());
    FUZZ_CHECK(stream.GetSize() == size);
    FUZZ_CHECK(stream.Tell() == 0);

    // Asking for more than there is gives what there is and zeroes the rest.
    std::vector<uint8_t> bytes(expected.size() + 16, 0xCD);
    FUZZ_CHECK(stream.Read(bytes.data(), int32_t(bytes.size())) == size);
    FUZZ_CHECK(std::equal(expected.begin(), expected.end(), bytes.begin()));
    FUZZ_CHECK(std::all_of(bytes.begin() + size, bytes.end(), [](uint8_t b) { return b == 0; }));
    FUZZ_CHECK(stream.Tell() == size);

    FuzzSteps steps(seed);
    for (int i = 0; i < 8; ++i)
    {
        const int32_t origin = int32_t(steps.Next(3));
        const int32_t base = origin == krStream::FromStart ? 0
                             : origin == krStream::FromEnd ? size
                                                           : stream.Tell();
        const int32_t before = stream.Tell();
        const int32_t target = int32_t(steps.Next(uint32_t(size) + 5)) - 2;
        if (stream.Seek(target - base, origin) != 0)
        {
            FUZZ_CHECK(target < 0 || target > size);
            FUZZ_CHECK(stream.Tell() == before);
            continue;
        }
        FUZZ_CHECK(target >= 0 && target <= size);
        FUZZ_CHECK(stream.Tell() == target);
        const int32_t count = int32_t(steps.Next(uint32_t(size - target) + 3));
        bytes.assign(size_t(count), 0xCD);
        const int32_t got = stream.Read(bytes.data(), count);
        FUZZ_CHECK(got == std::min(count, size - target));
        FUZZ_CHECK(std::equal(bytes.begin(), bytes.begin() + got, expected.begin() + target));
        FUZZ_CHECK(stream.Tell() == target + got);
    }
}

} // namespace fuzz
