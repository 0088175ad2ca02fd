#include "engine/core/io/krZipCipher.h"

#include <zlib.h>

namespace
{
// One step of the zip CRC-32 (reflected, polynomial 0xEDB88320) without the
// inversions that zlib's crc32() adds around a whole buffer.
uint32_t CrcStep(uint32_t crc, uint8_t byte)
{
    static const z_crc_t* const table = get_crc_table();
    return uint32_t(table[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
}
} // namespace

krZipCipher::krZipCipher(std::string_view password) : keys_{0x12345678u, 0x23456789u, 0x34567890u}
{
    for (char c : password)
        Update(uint8_t(c));
}

uint8_t krZipCipher::KeyStreamByte() const
{
    const uint32_t temp = (keys_[2] | 2u) & 0xFFFFu;
    return uint8_t((temp * (temp ^ 1u)) >> 8);
}

void krZipCipher::Update(uint8_t plain)
{
    keys_[0] = CrcStep(keys_[0], plain);
    keys_[1] = (keys_[1] + (keys_[0] & 0xFFu)) * 134775813u + 1u;
    keys_[2] = CrcStep(keys_[2], uint8_t(keys_[1] >> 24));
}

void krZipCipher::Decrypt(uint8_t* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        bytes[i] ^= KeyStreamByte();
        Update(bytes[i]);
    }
}

bool krZipCipher::DecryptHeader(uint8_t (&header)[kHeaderSize], uint8_t checkByte)
{
    Decrypt(header, kHeaderSize);
    return header[kHeaderSize - 1] == checkByte;
}
