/*
 * Scales float images in two separable passes. For each axis it first builds, per target position,
 * a list of source indices whose weights are normalised to sum to one. One pass blends along rows
 * into an image of target width and source height, and a second pass blends those rows into the
 * target. Edges follow the filter word's mirror bits through FoldIndex.
 */
#include "platform/gfximage/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx
{
namespace
{

struct Tap
{
    uint32_t index;
    float weight;
};

// Source taps of every target position along one axis.
using AxisTaps = std::vector<std::vector<Tap>>;

uint32_t Nearest(double center, uint32_t size)
{
    return uint32_t(std::min<double>(std::floor(center), size - 1));
}

std::vector<Tap> BoxTaps(uint32_t target, double scale, uint32_t size)
{
    // Enlarging takes the one source pixel under the target centre. Shrinking weights each source
    // pixel by how much of [begin, end) it covers: scale 2.5 at target 1 covers 2.5 to 5, giving
    // 0.5, 1 and 1, normalised later to 0.2, 0.4 and 0.4.
    if (scale <= 1.0) return {{Nearest((target + 0.5) * scale, size), 1.0f}};
    const double begin = target * scale, end = std::min<double>((target + 1) * scale, size);
    std::vector<Tap> taps;
    for (uint32_t i = uint32_t(begin); i < size && i < end; ++i)
    {
        const double overlap = std::min<double>(end, i + 1) - std::max<double>(begin, i);
        if (overlap > 0) taps.push_back({i, float(overlap)});
    }
    return taps;
}

std::vector<Tap> TentTaps(uint32_t target, double scale, uint32_t size, double radius, bool mirror)
{
    const double center = (target + 0.5) * scale;
    std::vector<Tap> taps;
    const int64_t first = int64_t(std::floor(center - radius)), last = int64_t(std::ceil(center + radius));
    for (int64_t i = first; i <= last; ++i)
    {
        // The weight falls linearly with the distance from the source pixel's centre: radius 1 and
        // centre 1.25 give pixel 0 a weight of 0.25 and pixel 1 a weight of 0.75.
        const double weight = 1.0 - std::fabs(i + 0.5 - center) / radius;
        if (weight > 0) taps.push_back({FoldIndex(i, size, mirror), float(weight)});
    }
    return taps;
}

AxisTaps MakeAxisTaps(uint32_t sourceSize, uint32_t targetSize, uint32_t kind, bool mirror)
{
    const double scale = double(sourceSize) / targetSize;
    AxisTaps axis(targetSize);
    for (uint32_t t = 0; t < targetSize; ++t)
    {
        // Point, Box and Linear each have their own tap rule. Any other kind gets a tent whose
        // radius is the shrink factor, at least 1, so a 4x shrink reaches four source pixels on
        // each side.
        if (kind == ImageFilter::Point)
            axis[t] = {{Nearest((t + 0.5) * scale, sourceSize), 1.0f}};
        else if (kind == ImageFilter::Box)
            axis[t] = BoxTaps(t, scale, sourceSize);
        else if (kind == ImageFilter::Linear)
            axis[t] = TentTaps(t, scale, sourceSize, 1.0, mirror);
        else
            axis[t] = TentTaps(t, scale, sourceSize, std::max(scale, 1.0), mirror);
        float sum = 0;
        for (const Tap& tap : axis[t])
            sum += tap.weight;
        for (Tap& tap : axis[t])
            tap.weight /= sum;
    }
    return axis;
}

void Accumulate(ColorValue& sum, const ColorValue& pixel, float weight)
{
    sum.r += pixel.r * weight;
    sum.g += pixel.g * weight;
    sum.b += pixel.b * weight;
    sum.a += pixel.a * weight;
}

RgbaImage CopyOverlap(const RgbaImage& source, uint32_t width, uint32_t height)
{
    RgbaImage target(width, height);
    for (uint32_t y = 0; y < std::min(height, source.height); ++y)
        for (uint32_t x = 0; x < std::min(width, source.width); ++x)
            target.At(x, y) = source.At(x, y);
    return target;
}

} // namespace

uint32_t FoldIndex(int64_t index, uint32_t size, bool mirror)
{
    const int64_t n = size;
    // Wrapping: -1 in size 4 gives 3. Mirroring folds over a period of 2 * size and repeats the
    // edge pixel, so -1 gives 0 and 4 gives 3.
    if (!mirror) return uint32_t(((index % n) + n) % n);
    const int64_t period = 2 * n;
    const int64_t folded = ((index % period) + period) % period;
    return uint32_t(folded < n ? folded : period - 1 - folded);
}

RgbaImage Resample(const RgbaImage& source, uint32_t width, uint32_t height, uint32_t filter)
{
    // Default has every bit set, so it is treated as Triangle with no mirror bits; unknown low
    // bytes also fall back to Triangle.
    uint32_t kind = filter == ImageFilter::Default ? ImageFilter::Triangle : filter & 0xFF;
    if (kind == ImageFilter::None) return CopyOverlap(source, width, height);
    if (kind < ImageFilter::Point || kind > ImageFilter::Box) kind = ImageFilter::Triangle;
    const bool mirrorU = filter != ImageFilter::Default && (filter & ImageFilter::MirrorU);
    const bool mirrorV = filter != ImageFilter::Default && (filter & ImageFilter::MirrorV);
    const AxisTaps columns = MakeAxisTaps(source.width, width, kind, mirrorU);
    const AxisTaps rows = MakeAxisTaps(source.height, height, kind, mirrorV);

    RgbaImage wide(width, source.height);
    for (uint32_t y = 0; y < source.height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            for (const Tap& tap : columns[x])
                Accumulate(wide.At(x, y), source.At(tap.index, y), tap.weight);
    RgbaImage target(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (const Tap& tap : rows[y])
            for (uint32_t x = 0; x < width; ++x)
                Accumulate(target.At(x, y), wide.At(x, tap.index), tap.weight);
    return target;
}

} // namespace gfx
