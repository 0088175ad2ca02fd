/*
 * Copies a rectangle of one image view into a rectangle of another. When formats and sizes match
 * and no colour key is given, rows of bytes move directly. Otherwise the source is decoded into an
 * RgbaImage with ReadRegion, keyed, and encoded with WriteRegion, going through Resample when the
 * sizes differ. Unscaled conversions run in horizontal bands, so only one band of decoded pixels
 * is held at a time.
 */
#include "platform/gfximage/SurfaceLoader.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfximage/Image.h"
#include "platform/gfximage/ImageLayout.h"
#include "platform/gfximage/ImageRegion.h"
#include "platform/gfximage/Resample.h"

#include <algorithm>
#include <cstring>

namespace gfx
{
namespace
{

uint32_t RectWidth(const Rect& rect)
{
    return uint32_t(rect.right - rect.left);
}

uint32_t RectHeight(const Rect& rect)
{
    return uint32_t(rect.bottom - rect.top);
}

// Whole blocks, or partial blocks only where the image itself ends.
bool IsBlockAligned(const Rect& rect, const ImageView& view)
{
    // Example: in an image 10 pixels wide, a right edge of 10 passes although 10 is not a multiple
    // of 4, because the last block column is partial in the image itself.
    return rect.left % 4 == 0 && rect.top % 4 == 0 &&
           (rect.right % 4 == 0 || uint32_t(rect.right) == view.width) &&
           (rect.bottom % 4 == 0 || uint32_t(rect.bottom) == view.height);
}

bool CanCopyBytes(const ImageView& target, const Rect& targetRect, const ImageView& source,
                  const Rect& sourceRect)
{
    if (target.format != source.format || RectWidth(targetRect) != RectWidth(sourceRect) ||
        RectHeight(targetRect) != RectHeight(sourceRect))
        return false;
    if (!IsBlockCompressed(source.format)) return true;
    // For block formats both rectangles must also agree on whether they reach the right and bottom
    // image edges, so a partial edge block is copied only into another partial edge block.
    return IsBlockAligned(targetRect, target) && IsBlockAligned(sourceRect, source) &&
           (uint32_t(targetRect.right) == target.width) == (uint32_t(sourceRect.right) == source.width) &&
           (uint32_t(targetRect.bottom) == target.height) == (uint32_t(sourceRect.bottom) == source.height);
}

void CopyBytes(const MutableImageView& target, const Rect& targetRect, const ImageView& source,
               const Rect& sourceRect)
{
    const uint32_t edge = ImageElementEdge(source.format), elementBytes = ImageElementBytes(source.format);
    const size_t rowBytes = ImageRowBytes(source.format, RectWidth(sourceRect));
    const uint64_t rows = ImageRowCount(source.format, RectHeight(sourceRect));
    for (uint64_t row = 0; row < rows; ++row)
    {
        // Offsets are counted in elements: top and left are divided by the element edge before the
        // pitch and element size apply, and rows counts element rows rather than pixel rows.
        const uint8_t* from = source.bytes + (sourceRect.top / edge + row) * source.pitch +
                              size_t(sourceRect.left / edge) * elementBytes;
        uint8_t* to = target.bytes + (targetRect.top / edge + row) * target.pitch +
                      size_t(targetRect.left / edge) * elementBytes;
        // memmove keeps the copy correct even when target and source share memory.
        std::memmove(to, from, rowBytes);
    }
}

void ApplyColorKey(RgbaImage& pixels, uint32_t colorKey)
{
    for (ColorValue& pixel : pixels.pixels)
    {
        // The whole ARGB word must equal the key, alpha included; a match clears all four
        // channels.
        if (ColorToArgb(pixel) == colorKey) pixel = {0, 0, 0, 0};
    }
}

} // namespace

ImageResult LoadSurfaceFromMemory(const MutableImageView& target, const Rect* targetRect,
                                  const ImageView& source, const Rect* sourceRect, uint32_t filter,
                                  uint32_t colorKey)
{
    if (!IsUsableView(target) || !IsUsableView(source))
        return ImageFailure(ImageStatus::InvalidCall, "image without pixels or with a short pitch");
    // Null rectangles become the whole image before the bounds check, so a null rectangle and an
    // explicit full one behave alike.
    const Rect to = targetRect ? *targetRect : WholeImage(target);
    const Rect from = sourceRect ? *sourceRect : WholeImage(source);
    if (!IsInside(to, target) || !IsInside(from, source))
        return ImageFailure(ImageStatus::InvalidCall, "rectangle outside the image");

    // A byte copy needs no converter: formats that are only read (ATI1, ATI2)
    // or not at all (depth) copy too, so that every DDS that loads saves again.
    if (colorKey == 0 && CanCopyBytes(target, to, source, from))
    {
        CopyBytes(target, to, source, from);
        return {};
    }
    // Reaching here means conversion is needed (different format, different size or a colour key),
    // so both formats need converters; a nonzero key always comes here because it is tested on
    // decoded colours.
    if (!CanReadFormat(source.format))
        return ImageFailure(ImageStatus::Unsupported, "source format cannot be read");
    if (!CanWriteFormat(target.format))
        return ImageFailure(ImageStatus::Unsupported, "target format cannot be written");
    RgbaImage pixels;
    if (RectWidth(to) != RectWidth(from) || RectHeight(to) != RectHeight(from))
    {
        // Scaling reads the whole source rectangle in one piece and resamples it to the target
        // size in one call.
        ReadRegion(source, from, pixels);
        if (colorKey != 0) ApplyColorKey(pixels, colorKey);
        WriteRegion(target, to, Resample(pixels, RectWidth(to), RectHeight(to), filter));
        return {};
    }
    // Without scaling, bands of rows keep the float copy small; bands end on
    // block rows of the target so that no block is encoded twice.
    constexpr int32_t kBandRows = 64;
    for (int32_t top = to.top; top < to.bottom;)
    {
        // Band ends fall on multiples of 64 in target coordinates, so every band after the first
        // starts on a block row. Example: rows 10 to 200 become bands 10-64, 64-128, 128-192 and
        // 192-200.
        const int32_t bottom = std::min(to.bottom, (top / kBandRows + 1) * kBandRows);
        const Rect band{to.left, top, to.right, bottom};
        // The source band takes the same rows offset from from.top, which holds because both
        // rectangles have equal height on this path.
        const Rect sourceBand{from.left, from.top + (top - to.top), from.right, from.top + (bottom - to.top)};
        ReadRegion(source, sourceBand, pixels);
        if (colorKey != 0) ApplyColorKey(pixels, colorKey);
        WriteRegion(target, band, pixels);
        top = bottom;
    }
    return {};
}

} // namespace gfx
