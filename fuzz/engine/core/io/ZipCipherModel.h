#pragma once
// The traditional zip cipher as the format's note describes it, written out
// for the zip harness on its own: three keys stirred by every plain byte. The
// seeds encrypt with it and the harness's model decrypts with it, apart from
// the engine's reader.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <string_view>

namespace fuzz
{

class ZipCipherModel
{
public:
    static constexpr size_t kHeaderSize = 12;

    explicit ZipCipherModel(std::string_view password)
    {
        for (const char c : password)
            Stir(uint8_t(c));
    }
    uint8_t Decrypt(uint8_t cipher)
    {
        const uint8_t plain = cipher ^ Mask();
        Stir(plain);
        return plain;
    }
    uint8_t Encrypt(uint8_t plain)
    {
        const uint8_t cipher = plain ^ Mask();
        Stir(plain);
        return cipher;
    }

private:
    static uint32_t CrcStep(uint32_t crc, uint8_t byte)
    {
        return uint32_t(get_crc_table()[(crc ^ byte) & 0xFF]) ^ (crc >> 8);
    }
    uint8_t Mask() const
    {
        const uint32_t low = (keys_[2] & 0xFFFF) | 2;
        return uint8_t((low * (low ^ 1)) >> 8);
    }
    void Stir(uint8_t plain)
    {
        keys_[0] = CrcStep(keys_[0], plain);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFF)) * 134775813u + 1;
        keys_[2] = CrcStep(keys_[2], uint8_t(keys_[1] >> 24));
    }

    std::array<uint32_t, 3> keys_{0x12345678, 0x23456789, 0x34567890};
};

} // namespace fuzz
