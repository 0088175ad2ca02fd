/*
 * Reads through the derived ReadBytes, clamping its result to [0, count] and zeroing the unfilled
 * part of the buffer. That zeroing makes every typed read past the end yield 0. Integers are
 * assembled little-endian, and floats take the bits of an int32. Strings read a count that
 * ReadCount checks against the bytes left, then fill the string's own text in 128-unit chunks.
 */
#include "engine/core/io/krReadStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace
{
uint32_t LittleEndian(const uint8_t* bytes, int count)
{
    uint32_t value = 0;
    // The last byte goes in first, so bytes 01 02 give 0x0201.
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// Reads count units of kUnitBytes each through a small buffer straight into
// the string's own text: level files hold thousands of short names.
template <int32_t kUnitBytes, class Widen>
krString ReadUnits(krReadStream& stream, int32_t count, Widen widen)
{
    constexpr int32_t kChunkUnits = 128;
    krString result;
    std::u16string& text = result.Detach();
    // The text is sized up front and each unit is written in place, with no appends.
    text.resize(size_t(count));
    uint8_t chunk[kChunkUnits * kUnitBytes];
    for (int32_t done = 0; done < count; done += kChunkUnits)
    {
        const int32_t units = std::min(kChunkUnits, count - done);
        stream.Read(chunk, units * kUnitBytes);
        for (int32_t i = 0; i < units; ++i)
            text[size_t(done + i)] = widen(&chunk[i * kUnitBytes]);
    }
    return result;
}
} // namespace

int32_t krReadStream::Read(void* buffer, int32_t count)
{
    if (count <= 0) return 0;
    int32_t got = ReadBytes(buffer, count);
    // An erroneous or oversized ReadBytes result is clamped, so the zero fill below stays within
    // the buffer.
    if (got < 0) got = 0;
    if (got > count) got = count;
    std::memset(static_cast<uint8_t*>(buffer) + got, 0, size_t(count - got));
    return got;
}

int32_t krReadStream::ReadInt8()
{
    uint8_t byte[1];
    Read(byte, 1);
    return int8_t(byte[0]);
}

int32_t krReadStream::ReadInt16()
{
    uint8_t bytes[2];
    Read(bytes, 2);
    // The cast to int16_t sign-extends: bytes FF FF give -1.
    return int16_t(LittleEndian(bytes, 2));
}

int32_t krReadStream::ReadInt32()
{
    uint8_t bytes[4];
    Read(bytes, 4);
    return int32_t(LittleEndian(bytes, 4));
}

float krReadStream::ReadFloat()
{
    return std::bit_cast<float>(uint32_t(ReadInt32()));
}

int32_t krReadStream::ReadCount(int32_t bytesPerUnit)
{
    const int32_t count = ReadInt32();
    // With no file behind the stream, End is 0, so every count is refused.
    const int64_t remaining = int64_t(End()) - Tell();
    // With 6 bytes left, a count of 10 gives 0; only the 4 count bytes are consumed.
    if (count <= 0 || int64_t(count) * bytesPerUnit > remaining) return 0;
    return count;
}

krString krReadStream::ReadString()
{
    const int32_t count = ReadCount(1);
    if (count == 0) return krString();
    // Each byte is sign-extended, so 0xE9 becomes the unit 0xFFE9.
    return ReadUnits<1>(*this, count, [](const uint8_t* unit) { return char16_t(int16_t(int8_t(unit[0]))); });
}

krString krReadStream::ReadWideString()
{
    const int32_t count = ReadCount(2);
    if (count == 0) return krString();
    return ReadUnits<2>(*this, count, [](const uint8_t* unit) { return char16_t(LittleEndian(unit, 2)); });
}
