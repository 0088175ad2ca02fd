/*
 * Encodes integers, floats and counted strings into bytes and sends every byte through Write.
 * Write calls the derived WriteBytes and records any short write in a failure flag that stays set.
 */
#include "engine/core/io/krWriteStream.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace
{
int32_t ClampedCount(const krString& text, int32_t count)
{
    const int32_t length = text.Length();
    // For a string of length 5, counts -1 and 9 both give 5, and 3 gives 3.
    return count < 0 ? length : std::min(count, length);
}
} // namespace

int32_t krWriteStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0) return 0;
    // Clamping keeps a negative or oversized WriteBytes result from being reported as more than
    // was asked.
    const int32_t written = std::clamp(WriteBytes(buffer, count), 0, count);
    if (written < count) failed_ = true;
    return written;
}

void krWriteStream::WriteValue(uint32_t value, int32_t byteCount, bool bigEndian)
{
    uint8_t bytes[4];
    for (int32_t i = 0; i < byteCount; ++i)
        bytes[bigEndian ? byteCount - 1 - i : i] = uint8_t(value >> (8 * i));
    Write(bytes, byteCount);
}

void krWriteStream::WriteInt8(int32_t value)
{
    WriteValue(uint32_t(value), 1, false);
}

void krWriteStream::WriteInt16(int32_t value)
{
    WriteValue(uint32_t(value), 2, false);
}

void krWriteStream::WriteInt32(int32_t value)
{
    WriteValue(uint32_t(value), 4, false);
}

void krWriteStream::WriteFloat(float value)
{
    WriteValue(std::bit_cast<uint32_t>(value), 4, false);
}

void krWriteStream::WriteInt32Swapped(int32_t value)
{
    WriteValue(uint32_t(value), 4, true);
}

void krWriteStream::WriteFloatSwapped(float value)
{
    WriteValue(std::bit_cast<uint32_t>(value), 4, true);
}

void krWriteStream::WriteString(const krString& text, int32_t count)
{
    count = ClampedCount(text, count);
    WriteInt32(count);
    if (count == 0) return;
    const std::u16string_view units = text.View();
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        bytes[size_t(i)] = uint8_t(units[size_t(i)]);
    Write(bytes.data(), count);
}

void krWriteStream::WriteWideString(const krString& text, int32_t count)
{
    count = ClampedCount(text, count);
    WriteInt32(count);
    if (count == 0) return;
    const std::u16string_view units = text.View();
    std::vector<uint8_t> bytes(size_t(count) * 2);
    for (int32_t i = 0; i < count; ++i)
    {
        bytes[size_t(i) * 2] = uint8_t(units[size_t(i)]);
        bytes[size_t(i) * 2 + 1] = uint8_t(units[size_t(i)] >> 8);
    }
    Write(bytes.data(), count * 2);
}
