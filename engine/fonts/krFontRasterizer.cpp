/*
 * Turns a character list into one glyph page. DrawFontPage lays the glyphs out in rows on a square
 * coverage area, copies the used rows into fill-coloured pixels whose alpha is the coverage, blurs
 * that alpha, adds an outline and records how far the visible pixels reach. BlurPixels and
 * OutlinePixels change the pixel vector in place. PageImageEdge turns an extent into a
 * power-of-two image edge, and CompressDxt3 packs the pixels into 16-byte blocks. The coverage
 * area is one function-static buffer shared by every call.
 */
#include "engine/fonts/krFontRasterizer.h"

#include "platform/font/Font.h"
#include "platform/gfx/BlockCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

uint32_t Alpha(uint32_t pixel)
{
    return pixel >> 24;
}

uint32_t Byte(float component)
{
    // Clamped to 0..1 and truncated, so 0.5 gives 127 and 2.0 gives 255.
    return uint32_t(int32_t(std::clamp(component, 0.0f, 1.0f) * 255.0f));
}

uint32_t Rgb(const krFontColour& colour)
{
    return (Byte(colour.r) << 16) | (Byte(colour.g) << 8) | Byte(colour.b);
}

// Distance by the reciprocal square root trick and two Newton steps.
float TrickDistance(float d2)
{
    // OutlinePixels only passes d2 > 0: the pixel at distance 0 is the glyph's own, and that pixel
    // is skipped.
    uint32_t bits;
    std::memcpy(&bits, &d2, 4);
    bits = 0x5F375A86u - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, 4);
    y = y * (1.5f - 0.5f * d2 * y * y);
    y = y * (1.5f - 0.5f * d2 * y * y);
    return 1.0f / y;
}

// The drawing area is kept for the next page; it only grows.
std::vector<uint8_t>& DrawingArea(size_t bytes)
{
    // The buffer and the returned reference are shared by all callers, so a later call clears the
    // coverage an earlier page drew. Only the requested leading bytes are zeroed.
    static std::vector<uint8_t> area;
    if (area.size() < bytes) area.resize(bytes);
    std::fill(area.begin(), area.begin() + ptrdiff_t(bytes), 0);
    return area;
}

} // namespace

void BlurPixels(std::vector<uint32_t>& pixels, int32_t width, int32_t height, float blur)
{
    // This test is also false for NaN, so such a blur does nothing.
    if (!(blur > 0.0f)) return;
    float remaining = std::min(blur, kLargestBlur);
    // Fractional blurs round up. A blur of 2.5 gives int(3.49) = 3 passes with strengths 1, 1 and
    // 0.5, while 0.005 gives int(0.995) = 0 passes.
    const int32_t passes = int32_t(0.99f + remaining);
    for (int32_t pass = 0; pass < passes; ++pass)
    {
        const float f = std::min(remaining, 1.0f);
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
            {
                // Coordinates outside the image repeat the border pixel.
                const auto at = [&](int32_t xx, int32_t yy)
                {
                    return Alpha(pixels[size_t(std::clamp(yy, 0, height - 1)) * size_t(width) +
                                        size_t(std::clamp(xx, 0, width - 1))]);
                };
                // The pixels above and to the left were already updated in this pass, so the
                // result depends on scan order.
                const uint32_t sum = at(x, y - 1) + at(x, y + 1) + at(x - 1, y) + at(x + 1, y);
                uint32_t& pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
                const int32_t raised = int32_t(float(Alpha(pixel)) + f * float(sum));
                // With f = 1 this is the mean of the pixel and its four neighbours: alphas 255, 0,
                // 0, 0, 0 give 51. Only alpha changes; the colour bits are kept.
                const uint32_t alpha =
                    uint32_t(std::clamp(int32_t(float(raised) / (4.0f * f + 1.0f)), 0, 255));
                pixel = (pixel & 0x00FFFFFFu) | (alpha << 24);
            }
        remaining -= f;
    }
}

void OutlinePixels(std::vector<uint32_t>& pixels, int32_t width, int32_t height, float outline,
                   const krFontColour& fill, const krFontColour& edge)
{
    const float o = std::min(outline, kLargestOutline);
    if (!(o > 0.0f)) return;
    // The table maps a coverage alpha to a colour blended from the edge colour at 0 to the fill
    // colour at 255.
    uint32_t table[256];
    for (int32_t i = 0; i < 256; ++i)
    {
        const float t = std::clamp(float(i) / 255.0f, 0.0f, 1.0f);
        const auto mix = [t](float from, float to) { return from + (to - from) * t; };
        table[i] = (Byte(mix(edge.a, fill.a)) << 24) | (Byte(mix(edge.r, fill.r)) << 16) |
                   (Byte(mix(edge.g, fill.g)) << 8) | Byte(mix(edge.b, fill.b));
    }
    const uint32_t edgeRgb = Rgb(edge);
    // Writes go to a separate buffer so that new outline pixels are not taken for glyph pixels. A
    // pixel that neither holds the glyph nor lies within the outline's reach ends up as 0, colour
    // included.
    std::vector<uint32_t> outlined(pixels.size(), 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const uint32_t a = Alpha(pixels[size_t(y) * size_t(width) + size_t(x)]);
            if (a == 0) continue;
            outlined[size_t(y) * size_t(width) + size_t(x)] = table[a];
            const int32_t yEnd = int32_t(std::min(float(y) + o, float(height - 1)));
            const int32_t xEnd = int32_t(std::min(float(x) + o, float(width - 1)));
            for (int32_t yy = int32_t(std::max(float(y) - o, 0.0f)); yy < yEnd; ++yy)
                for (int32_t xx = int32_t(std::max(float(x) - o, 0.0f)); xx < xEnd; ++xx)
                {
                    const size_t at = size_t(yy) * size_t(width) + size_t(xx);
                    const float d2 = float((xx - x) * (xx - x) + (yy - y) * (yy - y));
                    // Only transparent source pixels within distance o are coloured.
                    if (Alpha(pixels[at]) != 0 || Alpha(outlined[at]) >= 255 || d2 > o * o) continue;
                    // The weight w fades the outline over its last texel. With o = 2, a neighbour
                    // at distance 1 gets w = 1 and a diagonal one at about 1.414 gets w of about
                    // 0.586. The alpha is then scaled by the edge alpha and by the source alpha a.
                    const float w = std::clamp(o - TrickDistance(d2), 0.0f, 1.0f);
                    const uint32_t a2 =
                        uint32_t(int32_t(w * 255.0f * std::clamp(edge.a, 0.0f, 1.0f))) * a / 255;
                    // Several glyph pixels can reach the same spot; the strongest alpha wins.
                    outlined[at] = edgeRgb | (std::max(Alpha(outlined[at]), a2) << 24);
                }
        }
    pixels.swap(outlined);
}

int32_t PageImageEdge(int32_t used)
{
    // For example, 0 and 1 stay as they are, 3 gives 4, 100 gives 128, and anything above 1024
    // gives 2048.
    if (used <= 1) return used;
    if (used > 1024) return 2048;
    int32_t edge = 2;
    while (edge < used)
        edge *= 2;
    return edge;
}

std::vector<uint8_t> CompressDxt3(const std::vector<uint32_t>& pixels, int32_t width, int32_t height)
{
    const int32_t blocksX = (width + 3) / 4;
    const int32_t blocksY = (height + 3) / 4;
    std::vector<uint8_t> blocks(size_t(blocksX) * size_t(blocksY) * 16);
    for (int32_t by = 0; by < blocksY; ++by)
        for (int32_t bx = 0; bx < blocksX; ++bx)
        {
            gfx::ColorValue texels[16];
            // The mask marks which of the 16 texels lie inside the image. Partial blocks at the
            // right and bottom edges pass only those texels.
            int mask = 0;
            for (int32_t i = 0; i < 16; ++i)
            {
                const int32_t x = bx * 4 + i % 4;
                const int32_t y = by * 4 + i / 4;
                if (x >= width || y >= height) continue;
                const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
                // Unpacks 0xAARRGGBB into r, g, b, a in 0..1.
                texels[i] = {float((p >> 16) & 0xFF) / 255.0f, float((p >> 8) & 0xFF) / 255.0f,
                             float(p & 0xFF) / 255.0f, float(p >> 24) / 255.0f};
                mask |= 1 << i;
            }
            gfx::EncodeBlock(gfx::Format::DXT3, texels, mask,
                             blocks.data() + (size_t(by) * size_t(blocksX) + size_t(bx)) * 16);
        }
    return blocks;
}

krDrawnPage DrawFontPage(font::Font& face, const krCharList& characters, const krFontStyle& style,
                         int32_t area)
{
    krDrawnPage page;
    page.width = area;
    // A negative outline becomes 0. The sum s is the margin that each glyph rectangle gains on
    // every side.
    const float outline = std::clamp(style.outline, 0.0f, kLargestOutline);
    const float s = outline + style.extraSpace;
    page.margin = s;
    std::vector<uint8_t>& coverage = DrawingArea(size_t(area) * size_t(area));
    const font::CoveragePage surface{coverage.data(), area, area, area};

    float x = outline;
    float y = outline;
    for (char16_t c : characters)
    {
        const font::TextExtent extent = face.GetCharacterExtent(c);
        const float cx = float(extent.width);
        const float cy = float(extent.height);
        // Wrapping moves down by the current glyph's height plus 4 and the margin, not by the
        // height of the tallest glyph in the row.
        if (x + cx + 2.0f + s > float(area))
        {
            x = s;
            y = y + cy + 4.0f + s;
        }
        // A glyph that would leave the drawing area gets no rectangle at all.
        if (y + cy > float(area) || x + cx > float(area))
        {
            page.missing.push_back(c);
            continue;
        }
        face.DrawCharacter(surface, int32_t(x), int32_t(y), c);
        // The rectangle is the drawn box widened by s; the advance is the bare glyph width.
        page.glyphs.push_back({c, {x - s, y - s, x + cx + s, y + cy + s}, cx});
        // Leaves 2s + 4 between boxes, so the widened rectangles do not overlap.
        x = x + cx + 2.0f * s + 4.0f;
    }

    // Halve down to the rows in use, keeping whole rows of 4x4 blocks.
    const float used = y + float(style.size) + outline;
    int32_t height = area;
    // With area 1024 and used 300, 512 is kept (512 > 300 and a multiple of 4) but 256 is not, so
    // the height is 512. Halving also stops once half is no longer a multiple of 4.
    while (height / 2 > used && (height / 2) % 4 == 0)
        height /= 2;
    page.height = height;

    const uint32_t fillRgb = Rgb(style.fill);
    page.pixels.resize(size_t(area) * size_t(height));
    // Coverage rows are area bytes apart, so the first area * height bytes are exactly the kept
    // rows.
    for (size_t i = 0; i < page.pixels.size(); ++i)
        page.pixels[i] = fillRgb | (uint32_t(coverage[i]) << 24);
    BlurPixels(page.pixels, area, height, style.blur);
    OutlinePixels(page.pixels, area, height, outline, style.fill, style.edge);

    // maxX and maxY stay 0 when no pixel has any alpha.
    for (int32_t row = 0; row < height; ++row)
        for (int32_t column = 0; column < area; ++column)
            if (Alpha(page.pixels[size_t(row) * size_t(area) + size_t(column)]) > 0)
            {
                page.maxX = std::max(page.maxX, column);
                page.maxY = std::max(page.maxY, row);
            }
    return page;
}
