/*
 * Reads and writes unsigned integers stored in a fixed byte order; none of these functions checks
 * bounds, so callers must supply at least the stated number of bytes.
 */
#pragma once
// Fixed-order integers in byte buffers (files are read field by field).
#include <cstdint>

namespace gfx
{

inline uint64_t LoadLittle(const uint8_t* bytes, uint32_t size)
{
    uint64_t value = 0;
    for (uint32_t i = 0; i < size; ++i)
        value |= uint64_t(bytes[i]) << (8 * i);
    return value;
}

inline void StoreLittle(uint8_t* bytes, uint32_t size, uint64_t value)
{
    for (uint32_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(value >> (8 * i));
}

inline uint32_t LoadLe16(const uint8_t* bytes)
{
    return uint32_t(LoadLittle(bytes, 2));
}

inline uint32_t LoadLe32(const uint8_t* bytes)
{
    return uint32_t(LoadLittle(bytes, 4));
}

inline uint32_t LoadBe16(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 8 | bytes[1];
}

inline uint32_t LoadBe32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace gfx
