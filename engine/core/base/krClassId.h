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
constexpr uint32_t kPolynomial = 0x04C11DB7u;

// MSB-first CRC-32 table of the polynomial 0x04C11DB7, no reflection.
constexpr std::array<uint32_t, 256> MakeTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t reg = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x80000000u) ? (reg << 1) ^ kPolynomial : reg << 1;
        table[i] = reg;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> kTable = MakeTable();

constexpr uint32_t Crc(uint32_t seed, const char* name, size_t length)
{
    uint32_t crc = seed;
    for (size_t i = 0; i < length; ++i)
        crc = (crc << 8) ^ kTable[(crc >> 24) ^ uint8_t(name[i])];
    return crc;
}
} // namespace krClassIdDetail

// The id is crc ^ length for the first of the seeds 0, 1, 2, ... that makes it
// positive as a signed number, so every id lies in 1..2147483647 and 0 never
// names a class. The CRC is linear in its start value: a seed adds
// seed * x^(8 length) mod P to the CRC of seed 0, bit by bit, so the first
// seed that clears the top bit follows from which seed bits reach it, without
// trying the seeds one by one (2^23 of them for most one-character names).
constexpr int32_t ComputeClassId(const char* name, size_t length)
{
    using namespace krClassIdDetail;
    const uint32_t base = Crc(0, name, length) ^ uint32_t(length);
    if (base != 0 && base < 0x80000000u) return int32_t(base);
    // What each seed bit adds: x^(8 length + bit) mod P.
    uint32_t added[32] = {};
    uint32_t power = 1;
    for (size_t i = 0; i < length; ++i)
        power = (power << 8) ^ kTable[power >> 24];
    uint32_t reachingTop = 0;
    for (uint32_t bit = 0; bit < 32; ++bit)
    {
        added[bit] = power;
        if (power & 0x80000000u) reachingTop |= 1u << bit;
        power = (power << 1) ^ ((power & 0x80000000u) ? kPolynomial : 0u);
    }
    // Seeds below the lowest bit that reaches the top keep base's top bit. The
    // seeds from there on are tried in order, but the first or one of the next
    // few already works: only an id of 0 is left to skip.
    uint32_t seed = (base & 0x80000000u) ? (reachingTop & (~reachingTop + 1)) : 0u;
    for (;; ++seed)
    {
        uint32_t v = base;
        for (uint32_t bit = 0; bit < 32; ++bit)
            if ((seed >> bit) & 1u) v ^= added[bit];
        if (v != 0 && v < 0x80000000u) return int32_t(v);
    }
}

constexpr int32_t ComputeClassId(std::string_view name)
{
    return ComputeClassId(name.data(), name.size());
}
