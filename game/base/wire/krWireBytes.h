#pragma once
// Little-endian words in byte records that travel between machines or sit in
// fixed layouts, written and read field by field whatever the host's order.
#include <cstddef>
#include <cstdint>

inline void PutWireU32(uint8_t* at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        at[i] = uint8_t(value >> (8 * i));
}

inline uint32_t GetWireU32(const uint8_t* at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(at[i]) << (8 * i);
    return value;
}

inline void PutWireU64(uint8_t* at, uint64_t value)
{
    PutWireU32(at, uint32_t(value));
    PutWireU32(at + 4, uint32_t(value >> 32));
}

inline uint64_t GetWireU64(const uint8_t* at)
{
    return uint64_t(GetWireU32(at)) | (uint64_t(GetWireU32(at + 4)) << 32);
}
