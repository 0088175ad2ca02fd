/*
 * Writes a GUID's sixteen bytes in registry text form and hashes text into sixteen bytes. The
 * first three fields are read little-endian and the last eight bytes in memory order.
 */
#include "platform/input/Guid.h"

namespace input
{

namespace
{

void AppendHex(std::string& text, uint64_t value, int digits)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // For 8 digits the shift runs 28, 24, ... 0, so the most significant nibble is written first.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        text += kDigits[(value >> shift) & 0xF];
}

uint64_t LittleEndian(const GuidBytes& guid, size_t at, size_t bytes)
{
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value |= uint64_t(guid[at + i]) << (8 * i);
    return value;
}

} // namespace

std::string FormatGuid(const GuidBytes& guid)
{
    std::string text = "{";
    // Leading bytes 01 02 03 04 read as 0x04030201 and print "04030201".
    AppendHex(text, LittleEndian(guid, 0, 4), 8);
    text += '-';
    AppendHex(text, LittleEndian(guid, 4, 2), 4);
    text += '-';
    AppendHex(text, LittleEndian(guid, 6, 2), 4);
    text += '-';
    for (size_t i = 8; i < 16; ++i)
    {
        if (i == 10) text += '-';
        AppendHex(text, guid[i], 2);
    }
    text += '}';
    return text;
}

GuidBytes HashToGuid(std::string_view text)
{
    using u128 = unsigned __int128;
    const u128 prime = (u128(0x0000000001000000ull) << 64) | 0x000000000000013Bull;
    u128 hash = (u128(0x6C62272E07BB0142ull) << 64) | 0x62B821756295C58Dull;
    for (const char c : text)
    {
        // The char goes through uint8_t so bytes above 0x7F do not sign-extend, and it is xored in
        // before the multiply.
        hash ^= uint8_t(c);
        hash *= prime;
    }
    GuidBytes guid{};
    // The low byte of the hash comes first.
    for (size_t i = 0; i < guid.size(); ++i)
        guid[i] = uint8_t(hash >> (8 * i));
    return guid;
}

} // namespace input
