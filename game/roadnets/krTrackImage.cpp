/*
 * Rasterises a car net's InBounds links into a top-view bitmap and writes it as a TGA file.
 * LayoutOf derives the pixel sides and the world-to-pixel scale from the net's Centre and
 * HalfSize. Paint walks each link in steps of about one pixel, storing rows flipped so that z
 * grows upwards in the image. The result depends on Load having set the box.
 */
#include "game/roadnets/krTrackImage.h"

#include "engine/app/commands/krEngineCommandsScreenshot.h"
#include "engine/core/io/krFile.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kLongestSide = 2047;
constexpr uint32_t kPainted = 0xFFFFFFFFu;

int32_t ImageSide(float extent, float longest)
{
    const float side = extent / longest * float(kLongestSide);
    // A side below 1, or no number at all, becomes 1. Example: a 1000 by 250 box gives 2047 by
    // 511, since 511.75 is truncated.
    if (!(side >= 1.0f)) return 1;
    return side >= float(kLongestSide) ? kLongestSide : int32_t(side);
}

// Pixels per unit of box along an axis; a flat axis maps onto its one pixel.
float AxisScale(float halfSize)
{
    const float scale = 1.0f / (2.0f * halfSize);
    // A zero half size gives an infinite scale. That case, a negative half size and a non-finite
    // result all use 0, so the whole axis lands on pixel 0.
    return halfSize > 0.0f && std::isfinite(scale) ? scale : 0.0f;
}

int32_t PixelIndex(float coordinate, int32_t side)
{
    // Negative and non-numeric coordinates go to pixel 0, and anything at or past the last pixel
    // clamps to side-1.
    if (!(coordinate > 0.0f)) return 0;
    if (coordinate >= float(side - 1)) return side - 1;
    return int32_t(coordinate);
}

struct TrackLayout
{
    float originX, originZ, scaleX, scaleZ;
    int32_t width, height;

    // The fraction across the box times the side, so the box's far edge maps to width itself,
    // which PixelIndex then clamps.
    float Column(const krVertex& p) const { return (p.x - originX) * scaleX * float(width); }
    float Row(const krVertex& p) const { return (p.z - originZ) * scaleZ * float(height); }
};

TrackLayout LayoutOf(const krCarNet& net)
{
    const float ex = net.HalfSize.x;
    const float ez = net.HalfSize.z;
    const float longest = std::max(2.0f * ex, 2.0f * ez);
    return {net.Centre.x - ex,
            net.Centre.z - ez,
            AxisScale(ex),
            AxisScale(ez),
            ImageSide(2.0f * ex, longest),
            ImageSide(2.0f * ez, longest)};
}

void Paint(krTrackImage& image, const TrackLayout& layout, const krVertex& from, const krVertex& to)
{
    const float ax = layout.Column(from), az = layout.Row(from);
    const float dx = layout.Column(to) - ax, dz = layout.Row(to) - az;
    // The length in pixels, at least 1, so a zero-length link still paints one pixel. A link 10.5
    // pixels long takes the 11 samples k = 0 to 10.
    const float length = std::max(std::sqrt(dx * dx + dz * dz), 1.0f);
    // A link with an infinite or non-numeric end is skipped entirely.
    if (!std::isfinite(length)) return;
    for (int32_t k = 0; float(k) < length; ++k)
    {
        const float t = std::clamp(float(k) / length, 0.0f, 1.0f);
        const int32_t column = PixelIndex(ax + t * dx, image.width);
        const int32_t row = PixelIndex(az + t * dz, image.height);
        // Row 0, the lowest z, is stored in the last line of pixels, matching IsPainted.
        image.pixels[size_t(image.height - 1 - row) * size_t(image.width) + size_t(column)] = kPainted;
    }
}
} // namespace

bool krTrackImage::IsPainted(int32_t column, int32_t row) const
{
    return pixels[size_t(height - 1 - row) * size_t(width) + size_t(column)] == kPainted;
}

krTrackImage krPaintTrackImage(const krCarNet& net)
{
    const TrackLayout layout = LayoutOf(net);
    krTrackImage image;
    image.width = layout.width;
    image.height = layout.height;
    // Every pixel starts at 0, the black background.
    image.pixels.assign(size_t(image.width) * size_t(image.height), 0u);
    for (const krNetNode& node : net.Nodes)
    {
        if (!node.InBounds) continue;
        for (const krNetNode* link : node.Links)
            if (link->InBounds) Paint(image, layout, node.Position, link->Position);
    }
    return image;
}

void krWriteTrackImage(const krTrackImage& image, const krString& fileName)
{
    const std::unique_ptr<krWriteStream> out = OpenFileWrite(fileName, -1);
    WriteScreenshotTGA(*out, image.pixels, image.width, image.height);
    out->Flush();
}
