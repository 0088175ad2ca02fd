#pragma once
// Class ids: every engine class and message class is identified by a positive
// 32-bit number computed from its ASCII name. Names read at run time (menu element
// types, script node types) go through the same rule and are then looked up by id.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace krClassIdDetail
{
// MSB-first CRC-32 table of the polynomial 0x04C11DB7, no reflection.
constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t reg = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x80000000u) ? (reg << 1) ^ 0x04C11DB7u : reg << 1;
        table[i] = reg;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> kTable = MakeTable();
} // namespace krClassIdDetail

// Seeds 0, 1, 2, ... are tried until crc ^ length is positive as a signed number,
// so every id lies in 1..2147483647 and 0 never names a class.
constexpr int32_t ComputeClassId(const char* name, size_t length)
{
    for (uint32_t seed = 0;; ++seed)
    {
        uint32_t crc = seed;
        for (size_t i = 0; i < length; ++i)
            crc = (crc << 8) ^ krClassIdDetail::kTable[(crc >> 24) ^ uint8_t(name[i])];
        const uint32_t v = crc ^ uint32_t(length);
        if (v != 0 && v < 0x80000000u) return int32_t(v);
    }
}

constexpr int32_t ComputeClassId(std::string_view name)
{
    return ComputeClassId(name.data(), name.size());
}
