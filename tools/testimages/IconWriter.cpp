/*
 * Writes ICO files. Each picture is stored as PNG, or as a bitmap: a 40-byte info header, an
 * optional palette, colour rows from the bottom up, then a 1-bit mask, with every row padded to 4
 * bytes. WriteIcon encodes every picture first so that their sizes are known. It then writes a
 * 6-byte header and one 16-byte entry per picture, each with its size and offset, followed by the
 * pictures.
 */
#include "tools/testimages/IconWriter.h"

#include "tools/testimages/PngWriter.h"
#include "tools/testimages/TestPictures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace gfxtest
{
namespace
{

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    // Little-endian, low half first.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PadRow(std::vector<uint8_t>& out, size_t rowStart)
{
    // Pads relative to the row start: a 3-pixel 24-bit row of 9 bytes grows to 12.
    while ((out.size() - rowStart) % 4 != 0)
        out.push_back(0);
}

uint32_t BitsOf(IconCoding coding)
{
    switch (coding)
    {
    case IconCoding::Bitmap32:
        return 32;
    case IconCoding::Bitmap24:
        return 24;
    case IconCoding::Bitmap8:
        return 8;
    case IconCoding::Png:
        break;
    }
    // Png falls through to 32, which is the bit count its directory entry records.
    return 32;
}

// The picture's colours without alpha, in order of first use.
std::vector<uint32_t> PaletteOf(const gfx::Image& argb)
{
    std::vector<uint32_t> palette;
    for (uint32_t y = 0; y < argb.height; ++y)
        for (uint32_t x = 0; x < argb.width; ++x)
        {
            // Alpha is dropped, so colours that differ only in alpha share one entry; the mask
            // carries transparency instead.
            const uint32_t colour = ArgbAt(argb.View(), x, y) & 0xFFFFFF;
            if (std::find(palette.begin(), palette.end(), colour) == palette.end()) palette.push_back(colour);
        }
    if (palette.size() > 256)
    {
        std::fprintf(stderr, "an 8-bit icon picture holds at most 256 colours\n");
        // More than 256 colours ends the process with status 1 instead of returning.
        std::exit(1);
    }
    return palette;
}

std::vector<uint8_t> WriteBitmap(const gfx::Image& argb, IconCoding coding)
{
    const uint32_t bits = BitsOf(coding);
    const std::vector<uint32_t> palette =
        coding == IconCoding::Bitmap8 ? PaletteOf(argb) : std::vector<uint32_t>{};
    std::vector<uint8_t> out;
    Put32(out, 40);
    Put32(out, argb.width);
    // The height is doubled because the icon bitmap counts both the colour rows and the mask rows.
    Put32(out, argb.height * 2); // the colours' rows, then the mask's
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0); // uncompressed
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    // The number of colours used is the palette size, 0 for 24 and 32 bits.
    Put32(out, uint32_t(palette.size()));
    Put32(out, 0);
    for (uint32_t colour : palette)
        Put32(out, colour);
    // Rows bottom-up.
    for (uint32_t row = argb.height; row-- > 0;)
    {
        const size_t start = out.size();
        for (uint32_t x = 0; x < argb.width; ++x)
        {
            const uint32_t pixel = ArgbAt(argb.View(), x, row);
            if (bits == 8)
            {
                // The colour is always found, since the palette was built from this same picture.
                out.push_back(
                    uint8_t(std::find(palette.begin(), palette.end(), pixel & 0xFFFFFF) - palette.begin()));
                continue;
            }
            // Blue, green, red, then alpha for 32 bits only.
            out.push_back(uint8_t(pixel));
            out.push_back(uint8_t(pixel >> 8));
            out.push_back(uint8_t(pixel >> 16));
            if (bits == 32) out.push_back(uint8_t(pixel >> 24));
        }
        PadRow(out, start);
    }
    for (uint32_t row = argb.height; row-- > 0;)
    {
        const size_t start = out.size();
        for (uint32_t x = 0; x < argb.width; x += 8)
        {
            uint8_t mask = 0;
            for (uint32_t bit = 0; bit < 8 && x + bit < argb.width; ++bit)
                if ((ArgbAt(argb.View(), x + bit, row) >> 24) == 0) mask = uint8_t(mask | 0x80u >> bit);
            out.push_back(mask);
        }
        PadRow(out, start);
    }
    return out;
}

} // namespace

std::vector<uint8_t> WriteIconPicture(const IconPicture& picture)
{
    if (picture.coding == IconCoding::Png) return WritePng(picture.argb.View());
    return WriteBitmap(picture.argb, picture.coding);
}

std::vector<uint8_t> WriteIcon(const std::vector<IconPicture>& pictures)
{
    std::vector<std::vector<uint8_t>> stored;
    for (const IconPicture& picture : pictures)
        stored.push_back(WriteIconPicture(picture));
    std::vector<uint8_t> out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, uint32_t(pictures.size()));
    // Picture data starts after the header and the entries: with 2 pictures, 6 + 32 = 38.
    uint32_t offset = uint32_t(6 + 16 * pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        const gfx::Image& argb = pictures[i].argb;
        out.push_back(uint8_t(argb.width)); // 256 is stored as 0
        out.push_back(uint8_t(argb.height));
        // Palette count 0 and a reserved byte, then 1 plane and the bit count.
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, BitsOf(pictures[i].coding));
        Put32(out, uint32_t(stored[i].size()));
        Put32(out, offset);
        offset += uint32_t(stored[i].size());
    }
    for (const std::vector<uint8_t>& bytes : stored)
        out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

} // namespace gfxtest
