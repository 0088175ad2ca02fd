#include "game/world/vis/krVisRecordRead.h"

#include "engine/core/io/krReadStream.h"

#include <bit>

namespace
{
int64_t BytesLeft(const krReadStream& in)
{
    return int64_t(in.GetSize()) - int64_t(in.Tell());
}
} // namespace

bool ReadVisCount(krReadStream& in, int32_t bytesEach, int32_t& count)
{
    // A read past the end gives zeros: a record cut short shows here, as every
    // record's fixed fields are followed by a count.
    count = 0;
    if (BytesLeft(in) < 4) return false;
    count = in.ReadInt32();
    return count >= 0 && int64_t(count) * bytesEach <= BytesLeft(in);
}

bool ReadVisValues(krReadStream& in, std::vector<int32_t>& values)
{
    int32_t count = 0;
    if (!ReadVisCount(in, 4, count)) return false;
    values.resize(size_t(count));
    in.Read(values.data(), count * 4);
    if constexpr (std::endian::native == std::endian::big)
        for (int32_t& value : values)
            value = int32_t(__builtin_bswap32(uint32_t(value)));
    return true;
}
