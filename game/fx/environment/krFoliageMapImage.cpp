/*
 * Checks a TGA's header against the layer and the map, then ORs each pixel's first byte, cut to
 * the layer's bit count, into that layer's bits of the matching cell.
 */
#include "game/fx/environment/krFoliageMapImage.h"

namespace
{
constexpr size_t kFoliageTgaHeader = 18;

// Reads a little-endian 16-bit field, sign-extended, so a stored side above 32767 reads negative
// and never matches a positive width.
int32_t FoliageTgaInt16(std::span<const uint8_t> file, size_t at)
{
    return int16_t(uint16_t(file[at] | (file[at + 1] << 8)));
}
} // namespace

bool PaintFoliageMapImage(std::span<const uint8_t> file, int32_t bitCount, int32_t shift, int32_t width,
                          int32_t height, std::span<uint32_t> map)
{
    if (bitCount < 1 || bitCount > 8 || shift < 0 || shift + bitCount > 32) return false;
    if (width <= 0 || height <= 0 || map.size() != size_t(width) * size_t(height)) return false;
    if (file.size() < kFoliageTgaHeader) return false;
    // No identification, no colour map, true colour or grey, not run-length coded.
    const uint8_t kind = file[2];
    if (file[0] != 0 || file[1] != 0 || (kind != 2 && kind != 3)) return false;
    if (FoliageTgaInt16(file, 12) != width || FoliageTgaInt16(file, 14) != height) return false;
    const int32_t bits = file[16];
    if (bits != 8 && bits != 24 && bits != 32) return false;
    const size_t stride = size_t(bits / 8);
    if ((file.size() - kFoliageTgaHeader) / stride < map.size()) return false;
    // Keeps the byte's top bitCount bits: for bitCount 3 the divisor is 32, so byte 200 becomes
    // level 6.
    const uint32_t divisor = 256u >> bitCount;
    // Pixel i goes to cell i in file order; bits already set in the layer's place stay set.
    for (size_t i = 0; i < map.size(); ++i)
        map[i] |= (uint32_t(file[kFoliageTgaHeader + i * stride]) / divisor) << shift;
    return true;
}
