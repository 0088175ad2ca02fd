#pragma once
// GIFs written byte by byte, with one frame of a four-colour palette.
#include <cstdint>
#include <vector>

namespace gfxtest
{

// Where the frame sits and how it is stored; a screen size of 0 means the
// frame's own size.
struct GifLayout
{
    uint32_t screenWidth = 0;
    uint32_t screenHeight = 0;
    uint32_t left = 0;
    uint32_t top = 0;
    uint8_t background = 0; // index into the screen's table; 0 names none
    bool interlaced = false;
    bool localTable = false; // the palette goes with the frame, the screen has none
};

// One palette index per pixel of the frame (row order); palette entries are
// RGB words; `transparentIndex` below 0 means none.
std::vector<uint8_t> MakeGif(uint32_t width, uint32_t height, const uint32_t palette[4],
                             const std::vector<uint8_t>& indices, int transparentIndex,
                             const GifLayout& layout = {});

} // namespace gfxtest
