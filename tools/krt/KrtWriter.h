#pragma once
// Writes ".KRT" texture files: every version, 2D, cube and volume frames,
// animations with their sequence, and levels encoded from an A8R8G8B8 picture
// (DXT among them) through the image services. Hostile files for tests come
// from the same records with their fields changed.
#include "engine/video/krTextureDesc.h"
#include "platform/gfximage/Image.h"

#include <cstdint>
#include <vector>

namespace krt
{

struct Frame
{
    krTextureDesc desc;
    int8_t address[3] = {1, 1, 1};
    float lodBias = 0.0f;
    std::vector<std::vector<uint8_t>> levels; // face-major
};

struct Entry
{
    int32_t frame = 0;
    float duration = 0.1f;
};

// Version 2's one level: its size as the file states it, and its bytes.
struct SizedLevel
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
};

struct File
{
    int32_t version = 0;
    uint32_t id = 0;
    std::vector<Frame> frames; // versions 0 and 1
    std::vector<Entry> sequence;
    int32_t loopStart = 0;
    // Version 2.
    float lodBias = 0.0f;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int8_t pixelFormat = 0; // 0, 5, 8, 9 or 10
    std::vector<SizedLevel> sizedLevels;
};

std::vector<uint8_t> Write(const File& file);

// The levels of a 2D frame in the engine format code, each scaled down from
// the picture with a box filter. levels 0: the full chain.
Frame MakeFrame(const gfx::Image& picture, int32_t formatCode, int32_t levels);
// A cube frame whose six faces are the picture tinted differently.
Frame MakeCubeFrame(const gfx::Image& picture, int32_t formatCode, int32_t levels);
// The picture in the format at the size.
std::vector<uint8_t> EncodeLevel(const gfx::Image& picture, int32_t formatCode, int32_t width,
                                 int32_t height);

// An A8R8G8B8 picture: a checkerboard of cells of the given size in two colours.
gfx::Image DrawPattern(int32_t width, int32_t height, int32_t cell, uint32_t first, uint32_t second);

// A square of that size whose colour fades from the given one (alpha 255) at
// the centre to transparent black at the inscribed circle and beyond.
gfx::Image DrawRadialGradient(int32_t size, uint32_t colour);

// The HUD map's car marker: a white arrow pointing up on transparent black.
gfx::Image DrawCarMarker(int32_t size);

} // namespace krt
