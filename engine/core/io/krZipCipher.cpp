/*
 * Implements traditional zip decryption. A password sets three keys, and each byte is XORed with a
 * keystream byte taken from the third key; the resulting plain byte is then fed back to update all
 * three keys.
 */
#include "engine/core/io/krZipCipher.h"

#include <array>

namespace
{
// The zip CRC-32 table (reflected, polynomial 0xEDB88320).
constexpr std::array<uint32_t, 256> MakeCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i)
    {
        uint32_t reg = i;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1u) ? (reg >> 1) ^ 0xEDB88320u : reg >> 1;
        table[i] = reg;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// One step of the CRC without the inversions that a whole-buffer CRC adds.
inline uint32_t CrcStep(uint32_t crc, uint8_t byte)
{
    // The low byte of crc XORed with the input picks the table entry, which is mixed with the
    // remaining 24 bits of crc.
    return kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
}

struct Keys
{
    uint32_t k0, k1, k2;

    uint8_t StreamByte() const
    {
        const uint32_t temp = (k2 | 2u) & 0xFFFFu;
        return uint8_t((temp * (temp ^ 1u)) >> 8);
    }

    void Update(uint8_t plain)
    {
        k0 = CrcStep(k0, plain);
        k1 = (k1 + (k0 & 0xFFu)) * 134775813u + 1u;
        k2 = CrcStep(k2, uint8_t(k1 >> 24));
    }
};
} // namespace

// Each password char goes in as its unsigned byte value, in order, so the same text gives the same
// starting keys.
krZipCipher::krZipCipher(std::string_view password) : keys_{0x12345678u, 0x23456789u, 0x34567890u}
{
    Keys keys{keys_[0], keys_[1], keys_[2]};
    for (char c : password)
        keys.Update(uint8_t(c));
    keys_[0] = keys.k0;
    keys_[1] = keys.k1;
    keys_[2] = keys.k2;
}

void krZipCipher::Decrypt(uint8_t* bytes, size_t count)
{
    // Every byte depends on the one before, so the keys stay in registers.
    Keys keys{keys_[0], keys_[1], keys_[2]};
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t plain = bytes[i] ^ keys.StreamByte();
        bytes[i] = plain;
        keys.Update(plain);
    }
    // Keys are written back so that a later call continues the same keystream; the header and then
    // the data must be decrypted in order with one cipher.
    keys_[0] = keys.k0;
    keys_[1] = keys.k1;
    keys_[2] = keys.k2;
}

bool krZipCipher::DecryptHeader(uint8_t (&header)[kHeaderSize], uint8_t checkByte)
{
    Decrypt(header, kHeaderSize);
    return header[kHeaderSize - 1] == checkByte;
}
