/*
 * Turns a height field into an encoded normal map. The whole source is read as float pixels and
 * scaled to the target's size when the sizes differ. Each pixel is reduced to one height, its
 * slopes are taken from its four neighbours, and the result is written over the whole target. The
 * float buffer that held the source is reused for the result, which works because the slopes read
 * only the separate height array.
 */
#include "platform/gfximage/NormalMap.h"

#include "platform/gfximage/Image.h"
#include "platform/gfximage/ImageRegion.h"
#include "platform/gfximage/Resample.h"

#include <cmath>
#include <vector>

namespace gfx
{
namespace
{

// The weights of the colour codec's luminance formats.
float Luminance(const ColorValue& pixel)
{
    return 0.2126f * pixel.r + 0.7152f * pixel.g + 0.0722f * pixel.b;
}

float Height(const ColorValue& pixel, uint32_t channel)
{
    float sum = 0;
    int count = 0;
    auto add = [&](uint32_t bit, float value)
    {
        if (channel & bit)
        {
            sum += value;
            ++count;
        }
    };
    add(NormalMapChannel::Red, pixel.r);
    add(NormalMapChannel::Green, pixel.g);
    add(NormalMapChannel::Blue, pixel.b);
    add(NormalMapChannel::Alpha, pixel.a);
    add(NormalMapChannel::Luminance, Luminance(pixel));
    // The channel check in ComputeNormalMap leaves at least one bit set, so `count` is never zero;
    // Red and Luminance together give (r + luminance) / 2.
    return sum / float(count);
}

} // namespace

ImageResult ComputeNormalMap(const MutableImageView& target, const ImageView& source, uint32_t flags,
                             uint32_t channel, float amplitude)
{
    if (!CanReadFormat(source.format) || !CanWriteFormat(target.format))
        return ImageFailure(ImageStatus::Unsupported, "format cannot be converted");
    if (!IsUsableView(target) || !IsUsableView(source))
        return ImageFailure(ImageStatus::InvalidCall, "image without pixels or with a short pitch");
    if ((channel & 0x1F) == 0 || (channel & ~0x1Fu) != 0)
        return ImageFailure(ImageStatus::InvalidCall, "no height channel");

    RgbaImage pixels;
    ReadRegion(source, WholeImage(source), pixels);
    // Triangle with no mirror bits, so this scaling wraps at the edges whatever `flags` holds.
    if (pixels.width != target.width || pixels.height != target.height)
        pixels = Resample(pixels, target.width, target.height, ImageFilter::Triangle);
    const uint32_t width = target.width, height = target.height;
    std::vector<float> heights(size_t(width) * height);
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = Height(pixels.pixels[i], channel);

    const bool mirrorU = flags & NormalMapFlags::MirrorU, mirrorV = flags & NormalMapFlags::MirrorV;
    const float sign = flags & NormalMapFlags::InvertSign ? 1.0f : -1.0f;
    // Neighbours outside the image fold back in: x = -1 becomes width - 1 when wrapping and 0 when
    // mirroring.
    auto at = [&](int64_t x, int64_t y)
    { return heights[size_t(FoldIndex(y, height, mirrorV)) * width + FoldIndex(x, width, mirrorU)]; };
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const float dx = (at(int64_t(x) + 1, y) - at(int64_t(x) - 1, y)) * 0.5f * amplitude;
            const float dy = (at(x, int64_t(y) + 1) - at(x, int64_t(y) - 1)) * 0.5f * amplitude;
            const float nx = sign * dx, ny = sign * dy;
            const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
            // Example: height 0.2 on the left and 0.6 on the right, flat vertically, amplitude 1,
            // no InvertSign: dx = 0.2, nx = -0.2, length = sqrt(1.04) ≈ 1.02, so r ≈ 0.40, g =
            // 0.5, b ≈ 0.99.
            pixels.At(x, y) = {nx / length * 0.5f + 0.5f, ny / length * 0.5f + 0.5f,
                               1.0f / length * 0.5f + 0.5f, 1.0f};
        }
    WriteRegion(target, WholeImage(target), pixels);
    return {};
}

} // namespace gfx
