#pragma once
// Foliage fixtures: a map image as the description names it, written here.
#include <cstdint>
#include <string>

// An uncompressed TGA (kind 2, or 3 for 8 bits) whose pixels all carry
// value in their first byte; width and height go in as signed 16-bit fields.
inline std::string FoliageTestTga(int32_t width, int32_t height, int32_t bits, uint8_t value,
                                  uint8_t kind = 0)
{
    std::string file(18, '\0');
    file[2] = char(kind != 0 ? kind : (bits == 8 ? 3 : 2));
    file[12] = char(width & 0xFF);
    file[13] = char((width >> 8) & 0xFF);
    file[14] = char(height & 0xFF);
    file[15] = char((height >> 8) & 0xFF);
    file[16] = char(bits);
    const int64_t pixels = int64_t(width > 0 ? width : 0) * (height > 0 ? height : 0);
    for (int64_t i = 0; i < pixels; ++i)
    {
        file += char(value);
        file.append(size_t(bits / 8 > 0 ? bits / 8 - 1 : 0), '\x7F');
    }
    return file;
}
