#pragma once
// Glyph pages stored in the font cache (".KRF"): the texel data of one page
// with the glyphs it holds, so that a later run needs no rasterising.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <span>
#include <vector>

constexpr int32_t kFontPageFileType = 8;

struct krFontPageGlyph
{
    char16_t code = 0;
    float rect[4] = {}; // left, top, right, bottom
    float advance = 0.0f;
};

struct krFontPage
{
    float marginX = 0.0f;
    float marginY = 0.0f;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t pitch = 0;           // bytes per row of texels (of 4x4 blocks for DXT3)
    std::vector<uint8_t> texels; // level 0
    std::vector<krFontPageGlyph> glyphs;
};

// The file's bytes.
std::vector<uint8_t> EncodeFontPage(const krFontPage& page);
// False when the file cannot be written whole.
bool WriteFontPageFile(const krString& path, const krFontPage& page);

enum class krFontPageRead
{
    Ok,
    NotAPage, // too short or not "KR2": no message
    NotAFont, // another file type
    Damaged,  // sizes, counts or rectangles that do not fit
};

// Reads a DXT3 page whose texture edges are at most maxEdge.
krFontPageRead DecodeFontPage(std::span<const uint8_t> file, int32_t maxEdge, krFontPage& page);
