#pragma once
// The traditional zip stream cipher ("zip -P"): three 32-bit keys stirred with
// CRC-32 by every plain byte. It is weak; it keeps casual eyes off the data and
// nothing more. An encrypted entry starts with a 12-byte header whose last byte
// checks the password.
#include <cstddef>
#include <cstdint>
#include <string_view>

class krZipCipher
{
public:
    static constexpr size_t kHeaderSize = 12;

    explicit krZipCipher(std::string_view password);

    void Decrypt(uint8_t* bytes, size_t count);

    // Decrypts the header in place; true when its last byte equals checkByte (the
    // high byte of the entry's CRC, or of its time when the sizes follow the data).
    bool DecryptHeader(uint8_t (&header)[kHeaderSize], uint8_t checkByte);

private:
    uint32_t keys_[3];
};
