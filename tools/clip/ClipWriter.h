#pragma once
// Short movie clips of known colours, stored losslessly (FFV1 video in a
// Matroska file) so that a reader can check every decoded pixel.
#include <cstdint>
#include <string>

namespace clip
{

struct ClipLayout
{
    uint32_t width = 64;
    uint32_t height = 48;
    // 0 writes a stream that claims the size but holds no picture (one empty packet).
    uint32_t frames = 10;
    uint32_t framesPerSecond = 25;
};

// Pixel (x, y) of picture `frame` as 0xAARRGGBB: four quadrants, each one of
// eight colours that move on by one every picture; alpha is always 255.
uint32_t PatternColour(const ClipLayout& layout, uint32_t frame, uint32_t x, uint32_t y);

// Empty on success, else why the clip could not be written.
std::string WriteClip(const std::string& path, const ClipLayout& layout);

} // namespace clip
