/*
 * Moves a rectangle of pixels between a view and a float RgbaImage. Plain formats go row by row
 * through UnpackPixels and PackPixels. Block formats work on the whole 4 x 4 blocks that cover the
 * rectangle. When writing, a block the rectangle only partly covers is decoded first, so pixels
 * outside the rectangle keep their values when the block is encoded again. The rectangle must be
 * non-empty and inside the view, as IsInside checks.
 */
#include "platform/gfximage/ImageRegion.h"

#include "platform/gfx/BlockCodec.h"
#include "platform/gfximage/ImageLayout.h"
#include "platform/gfximage/PixelCodec.h"

namespace gfx
{
namespace
{

constexpr uint32_t kBlockEdge = 4;

struct BlockSpan
{
    uint32_t first, last; // block indices, inclusive
};

// Turns a half-open pixel range into inclusive block indices: begin 5, end 11 gives blocks 1 to 2.
// begin must be at least 0 and end above begin.
BlockSpan BlocksCovering(int32_t begin, int32_t end)
{
    return {uint32_t(begin) / kBlockEdge, uint32_t(end - 1) / kBlockEdge};
}

size_t BlockOffset(const ImageView& view, uint32_t blockX, uint32_t blockY)
{
    // The pitch is the bytes of one row of blocks, so blockY multiplies the pitch directly.
    return size_t(blockY) * view.pitch + size_t(blockX) * ImageElementBytes(view.format);
}

bool Contains(const Rect& rect, int32_t x, int32_t y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Pixel i of block (bx, by).
int32_t BlockPixelX(uint32_t bx, uint32_t i)
{
    return int32_t(bx * kBlockEdge + i % kBlockEdge);
}

int32_t BlockPixelY(uint32_t by, uint32_t i)
{
    return int32_t(by * kBlockEdge + i / kBlockEdge);
}

void ReadBlocks(const ImageView& source, const Rect& rect, RgbaImage& pixels)
{
    const BlockSpan columns = BlocksCovering(rect.left, rect.right);
    const BlockSpan rows = BlocksCovering(rect.top, rect.bottom);
    ColorValue block[16];
    for (uint32_t by = rows.first; by <= rows.last; ++by)
        for (uint32_t bx = columns.first; bx <= columns.last; ++bx)
        {
            // Whole blocks are decoded, but only pixels inside rect are stored, shifted to the
            // rectangle's origin.
            DecodeBlock(source.format, source.bytes + BlockOffset(source, bx, by), block);
            for (uint32_t i = 0; i < 16; ++i)
            {
                const int32_t x = BlockPixelX(bx, i), y = BlockPixelY(by, i);
                if (Contains(rect, x, y))
                    pixels.At(uint32_t(x - rect.left), uint32_t(y - rect.top)) = block[i];
            }
        }
}

void WriteBlocks(const MutableImageView& target, const Rect& rect, const RgbaImage& pixels)
{
    const BlockSpan columns = BlocksCovering(rect.left, rect.right);
    const BlockSpan rows = BlocksCovering(rect.top, rect.bottom);
    for (uint32_t by = rows.first; by <= rows.last; ++by)
        for (uint32_t bx = columns.first; bx <= columns.last; ++bx)
        {
            // Zeroed, so a fully covered block holds zeros in any pixels that lie outside the
            // image.
            ColorValue block[16] = {};
            uint8_t* encoded = target.bytes + BlockOffset(target, bx, by);
            bool covered = true;
            // mask marks the block's pixels that lie inside the image, because a block on the
            // right or bottom edge can hang over it. Example: in an image 6 pixels wide, block 1
            // covers x 4 to 7, and x 6 and 7 are left out.
            int mask = 0;
            for (uint32_t i = 0; i < 16; ++i)
            {
                const int32_t x = BlockPixelX(bx, i), y = BlockPixelY(by, i);
                if (uint32_t(x) >= target.width || uint32_t(y) >= target.height) continue;
                mask |= 1 << i;
                // covered stays true only if every in-image pixel of the block lies in rect; the
                // old contents are then not needed, and the block is not decoded.
                covered = covered && Contains(rect, x, y);
            }
            if (!covered) DecodeBlock(target.format, encoded, block);
            for (uint32_t i = 0; i < 16; ++i)
            {
                const int32_t x = BlockPixelX(bx, i), y = BlockPixelY(by, i);
                if (Contains(rect, x, y))
                    block[i] = pixels.At(uint32_t(x - rect.left), uint32_t(y - rect.top));
            }
            EncodeBlock(target.format, block, mask, encoded);
        }
}

} // namespace

bool CanReadFormat(Format format)
{
    // A format is readable as plain pixels or through a block decoder; CanWriteFormat needs a
    // block encoder instead.
    return IsPlainPixelFormat(format) || CanDecodeBlocks(format);
}

bool CanWriteFormat(Format format)
{
    return IsPlainPixelFormat(format) || CanEncodeBlocks(format);
}

void ReadRegion(const ImageView& source, const Rect& rect, RgbaImage& pixels)
{
    // pixels is replaced by an image the size of rect.
    pixels = RgbaImage(uint32_t(rect.right - rect.left), uint32_t(rect.bottom - rect.top));
    if (IsBlockCompressed(source.format))
    {
        ReadBlocks(source, rect, pixels);
        return;
    }
    const uint32_t pixelBytes = ImageElementBytes(source.format);
    for (uint32_t y = 0; y < pixels.height; ++y)
    {
        // rect.top and rect.left are at least 0 for any rectangle IsInside accepts, so these
        // offsets are non-negative.
        const uint8_t* row =
            source.bytes + size_t(rect.top + y) * source.pitch + size_t(rect.left) * pixelBytes;
        UnpackPixels(source.format, row, pixels.width, &pixels.At(0, y));
    }
}

void WriteRegion(const MutableImageView& target, const Rect& rect, const RgbaImage& pixels)
{
    if (IsBlockCompressed(target.format))
    {
        WriteBlocks(target, rect, pixels);
        return;
    }
    const uint32_t pixelBytes = ImageElementBytes(target.format);
    // pixels must hold at least rect's width and height: plain rows take their count and length
    // from pixels, while block writes index it through rect.
    for (uint32_t y = 0; y < pixels.height; ++y)
    {
        uint8_t* row = target.bytes + size_t(rect.top + y) * target.pitch + size_t(rect.left) * pixelBytes;
        PackPixels(target.format, &pixels.At(0, y), pixels.width, row);
    }
}

} // namespace gfx
