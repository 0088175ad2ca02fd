#pragma once
// The layout of ".KRT" texture files as the reader checks it: the header, the
// frames with the places of their levels, and the animation sequence.
#include "engine/video/krTextureDesc.h"

#include <cstdint>
#include <span>
#include <vector>

struct krTextureFileLevel
{
    int32_t width = 0; // version 2 only: as the file states it
    int32_t height = 0;
    size_t offset = 0; // of the pixel bytes
    int32_t size = 0;
};

struct krTextureFileFrame
{
    krTextureDesc desc;
    int8_t address[3] = {};
    float lodBias = 0.0f;
    std::vector<krTextureFileLevel> levels; // face-major
};

struct krTextureFileEntry
{
    int32_t frame = 0;
    float duration = 0.0f;
};

struct krTextureFileLayout
{
    int32_t version = 0;
    std::vector<krTextureFileFrame> frames;
    std::vector<krTextureFileEntry> sequence; // animations only
    int32_t loopStart = 0;
    float lodBias = 0.0f; // version 2
    // Version 2 with a pixel format outside its table: refused without a word.
    bool unknownFormat = false;
};

// False when the file does not hold together: sizes beyond the image limits,
// level counts beyond the full chain, counts and lengths beyond the bytes.
bool ReadTextureFileLayout(std::span<const uint8_t> file, krTextureFileLayout& layout);
// 1 for 2D textures, 6 for cubes, 0 for volumes (which carry no pixels).
int32_t TextureFileFaceCount(int32_t kind);
