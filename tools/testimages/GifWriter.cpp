/*
 * Writes a GIF89a with one frame of a four-colour palette. It writes the screen descriptor, then
 * the palette either here or with the frame, an optional graphics control block for transparency,
 * the image descriptor, and finally the LZW data. StoredRows picks the row order; PixelCodes turns
 * the pixels into codes; MakeGif cuts those codes into sub-blocks.
 */
#include "tools/testimages/GifWriter.h"

#include <algorithm>

namespace gfxtest
{
namespace
{

// Row order of the stored data: as is, or the four interlace passes.
std::vector<uint32_t> StoredRows(uint32_t height, bool interlaced)
{
    std::vector<uint32_t> rows;
    if (!interlaced)
    {
        for (uint32_t y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    // The interlace passes start at rows 0, 4, 2 and 1 with steps 8, 8, 4 and 2. A height of 5
    // gives the order 0, 4, 2, 1, 3.
    const uint32_t start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (uint32_t y = start[pass]; y < height; y += step[pass])
            rows.push_back(y);
    return rows;
}

// A clear code before every pixel keeps the table empty and the codes 3 bits wide.
std::vector<uint8_t> PixelCodes(uint32_t width, const std::vector<uint8_t>& indices,
                                const std::vector<uint32_t>& rows)
{
    std::vector<uint8_t> data;
    uint32_t bits = 0, count = 0;
    auto code = [&](uint32_t value)
    {
        // Codes are packed from the least significant bit up: code(4) then code(1) leaves bits
        // 0x0C with count 6 and no byte written yet.
        bits |= value << count;
        count += 3;
        while (count >= 8)
        {
            data.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    };
    for (uint32_t y : rows)
        for (uint32_t x = 0; x < width; ++x)
        {
            // With a minimum code size of 2, code 4 is the clear code and code 5 ends the data.
            // Each pixel takes 6 bits, so a 2×2 frame needs 24 + 3 = 27 bits, which is 4 bytes.
            // Indices must be below 4 to fit.
            code(4);
            code(indices[size_t(y) * width + x]);
        }
    code(5);
    // A partial last byte is flushed with zeros in its high bits.
    if (count > 0) data.push_back(uint8_t(bits));
    return data;
}

} // namespace

std::vector<uint8_t> MakeGif(uint32_t width, uint32_t height, const uint32_t palette[4],
                             const std::vector<uint8_t>& indices, int transparentIndex,
                             const GifLayout& layout)
{
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    auto put16 = [&](uint32_t v)
    {
        gif.push_back(uint8_t(v));
        gif.push_back(uint8_t(v >> 8));
    };
    auto putPalette = [&]
    {
        for (int i = 0; i < 4; ++i)
            gif.insert(gif.end(), {uint8_t(palette[i] >> 16), uint8_t(palette[i] >> 8), uint8_t(palette[i])});
    };
    put16(layout.screenWidth ? layout.screenWidth : width);
    put16(layout.screenHeight ? layout.screenHeight : height);
    // 0x91 sets the global-table flag, colour resolution 1 and size field 1, meaning 2^(1+1) = 4
    // entries. 0x11 is the same without the flag. Then the background index and an aspect byte of
    // 0.
    gif.insert(gif.end(), {uint8_t(layout.localTable ? 0x11 : 0x91), layout.background, 0}); // 4 entries
    if (!layout.localTable) putPalette();
    // Block size 4, flags 1 (transparency on), delay 0, the transparent index, then the
    // terminator.
    if (transparentIndex >= 0) gif.insert(gif.end(), {0x21, 0xF9, 4, 1, 0, 0, uint8_t(transparentIndex), 0});
    gif.push_back(0x2C);
    put16(layout.left);
    put16(layout.top);
    put16(width);
    put16(height);
    // 0x81 is the local-table flag with size field 1; 0x40 marks the frame as interlaced.
    gif.push_back(uint8_t((layout.localTable ? 0x81 : 0) | (layout.interlaced ? 0x40 : 0)));
    if (layout.localTable) putPalette();
    gif.push_back(2); // minimum code size: codes of 3 bits
    const std::vector<uint8_t> data = PixelCodes(width, indices, StoredRows(height, layout.interlaced));
    // Sub-blocks hold at most 255 bytes, so 600 bytes are stored as 255, 255 and 90.
    for (size_t i = 0; i < data.size(); i += 255)
    {
        const size_t n = std::min<size_t>(255, data.size() - i);
        gif.push_back(uint8_t(n));
        gif.insert(gif.end(), data.begin() + i, data.begin() + i + n);
    }
    // The block terminator, then the 0x3B trailer.
    gif.push_back(0);
    gif.push_back(0x3B);
    return gif;
}

} // namespace gfxtest
