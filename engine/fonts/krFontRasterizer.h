#pragma once
// Drawing one glyph page: the characters laid out in rows on a square drawing
// area, coloured, blurred and outlined into A8R8G8B8 pixels (bytes blue, green,
// red, alpha), then trimmed to the rows in use.
#include "engine/fonts/krCharList.h"
#include "engine/fonts/krFontPageFile.h"

#include <cstdint>
#include <vector>

namespace font
{
class Font;
}

struct krFontColour
{
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
};

struct krFontStyle
{
    int32_t size = 10;
    float blur = 0.0f;
    float outline = 0.0f;
    float extraSpace = 0.0f; // "ExtraFontSpace"
    krFontColour fill;
    krFontColour edge{0.0f, 0.0f, 0.0f, 1.0f};
};

struct krDrawnPage
{
    int32_t width = 0; // the drawing area's edge
    int32_t height = 0;
    std::vector<uint32_t> pixels; // width x height, 0xAARRGGBB
    std::vector<krFontPageGlyph> glyphs;
    krCharList missing; // characters that did not fit on the area
    int32_t maxX = 0;   // last column and row holding a pixel with alpha
    int32_t maxY = 0;
    float margin = 0.0f;
};

// Blur and outline beyond these add nothing visible and would only cost time.
constexpr float kLargestBlur = 16.0f;
constexpr float kLargestOutline = 64.0f;

// `area` is the drawing area's edge, a multiple of 4.
krDrawnPage DrawFontPage(font::Font& face, const krCharList& characters, const krFontStyle& style,
                         int32_t area);

// Steps of DrawFontPage, for tests.
void BlurPixels(std::vector<uint32_t>& pixels, int32_t width, int32_t height, float blur);
void OutlinePixels(std::vector<uint32_t>& pixels, int32_t width, int32_t height, float outline,
                   const krFontColour& fill, const krFontColour& edge);
// The smallest power of two at least the value, 2 to 2048; 0 and 1 stay.
int32_t PageImageEdge(int32_t used);
// The DXT3 blocks of the pixels, rows of blocks (width / 4 * 16 bytes) one after the other.
std::vector<uint8_t> CompressDxt3(const std::vector<uint32_t>& pixels, int32_t width, int32_t height);
