#pragma once
// Foliage map images as foliage descriptions name them: uncompressed TGA
// files whose pixels' first byte (blue, or grey) is the level painted there.
#include <cstdint>
#include <functional>
#include <string>

namespace fxfile
{

// width and height go in as signed 16-bit fields, so that tests can write
// negative ones; kind 0 picks 3 (grey) for 8 bits and 2 (true colour) else.
// The other channels of a pixel are 0x7F.
inline std::string FoliageMapTga(int32_t width, int32_t height, int32_t bits,
                                 const std::function<uint8_t(int32_t column, int32_t row)>& value,
                                 uint8_t kind = 0)
{
    std::string file(18, '\0');
    file[2] = char(kind != 0 ? kind : (bits == 8 ? 3 : 2));
    file[12] = char(width & 0xFF);
    file[13] = char((width >> 8) & 0xFF);
    file[14] = char(height & 0xFF);
    file[15] = char((height >> 8) & 0xFF);
    file[16] = char(bits);
    const size_t others = bits >= 8 ? size_t(bits / 8 - 1) : 0;
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < width; ++column)
        {
            file += char(value(column, row));
            file.append(others, '\x7F');
        }
    return file;
}

// Every pixel the same.
inline std::string FoliageMapTga(int32_t width, int32_t height, int32_t bits, uint8_t value, uint8_t kind = 0)
{
    return FoliageMapTga(width, height, bits, [value](int32_t, int32_t) { return value; }, kind);
}

} // namespace fxfile
