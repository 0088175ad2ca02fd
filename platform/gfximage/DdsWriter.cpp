/*
 * Writes one 2D texture as a DDS file. CheckLevels first checks that the views form a mip chain in
 * one format; the header is then filled in place in a zeroed buffer, and each level's rows are
 * appended without pitch padding. Block-compressed formats store the top level's total byte size
 * in the header, other formats its tight row size.
 */
#include "platform/gfximage/ByteOrder.h"
#include "platform/gfximage/DdsFile.h"
#include "platform/gfximage/DdsFormat.h"
#include "platform/gfximage/ImageLayout.h"

#include <algorithm>
#include <bit>

namespace gfx
{
namespace
{

// Writes little-endian; the offset must already lie inside the sized buffer.
void Put32(std::vector<uint8_t>& file, uint32_t offset, uint32_t value)
{
    StoreLittle(file.data() + offset, 4, value);
}

ImageResult CheckLevels(std::span<const ImageView> levels)
{
    if (levels.empty()) return ImageFailure(ImageStatus::InvalidCall, "DDS: no level to write");
    const ImageView& top = levels[0];
    // As in the reader, the chain can be at most the bit width of the larger edge long: 256x64
    // allows 9 levels.
    if (top.width > kMaxImageDimension || top.height > kMaxImageDimension ||
        levels.size() > size_t(std::bit_width(std::max(top.width, top.height))))
        return ImageFailure(ImageStatus::InvalidCall, "DDS: sizes do not make a mip chain");
    for (size_t i = 0; i < levels.size(); ++i)
    {
        const ImageView& level = levels[i];
        // Level i must measure max(1, top >> i) on each edge: for a 256x64 top, level 7 is 2x1.
        if (!IsUsableView(level) || level.format != top.format ||
            level.width != std::max<uint32_t>(1, top.width >> i) ||
            level.height != std::max<uint32_t>(1, top.height >> i))
            return ImageFailure(ImageStatus::InvalidCall, "DDS: sizes do not make a mip chain");
    }
    return {};
}

} // namespace

ImageResult WriteDds(std::span<const ImageView> levels, std::vector<uint8_t>& file)
{
    if (ImageResult result = CheckLevels(levels); !result) return result;
    const ImageView& top = levels[0];
    dds::PixelFormatBlock block;
    if (!dds::PixelBlockOfFormat(top.format, block))
        return ImageFailure(ImageStatus::Unsupported, "DDS: format cannot be stored");

    const bool compressed = IsBlockCompressed(top.format);
    const bool mipmapped = levels.size() > 1;
    // Replaces any earlier contents; fields not set below, such as depth and caps2, stay zero.
    file.assign(dds::kFileHeaderSize, 0);
    Put32(file, 0, dds::kMagic);
    Put32(file, dds::kOffsetSize, dds::kHeaderSize);
    Put32(file, dds::kOffsetFlags,
          dds::kFlagCaps | dds::kFlagHeight | dds::kFlagWidth | dds::kFlagPixelFormat |
              (compressed ? dds::kFlagLinearSize : dds::kFlagPitch) | (mipmapped ? dds::kFlagMipCount : 0));
    Put32(file, dds::kOffsetHeight, top.height);
    Put32(file, dds::kOffsetWidth, top.width);
    Put32(file, dds::kOffsetPitchOrLinearSize,
          uint32_t(compressed ? ImageByteSize(top.format, top.width, top.height)
                              : ImageRowBytes(top.format, top.width)));
    // Written even for one level, though the mip-count flag is set only when there are more.
    Put32(file, dds::kOffsetMipCount, uint32_t(levels.size()));
    const uint32_t pixel = dds::kOffsetPixelFormat;
    Put32(file, pixel, dds::kPixelFormatSize);
    Put32(file, pixel + 4, block.flags);
    Put32(file, pixel + 8, block.fourCC);
    Put32(file, pixel + 12, block.bitCount);
    Put32(file, pixel + 16, block.redMask);
    Put32(file, pixel + 20, block.greenMask);
    Put32(file, pixel + 24, block.blueMask);
    Put32(file, pixel + 28, block.alphaMask);
    Put32(file, dds::kOffsetCaps, dds::kCapsTexture | (mipmapped ? dds::kCapsComplex | dds::kCapsMipmap : 0));

    for (const ImageView& level : levels)
    {
        const size_t rowBytes = ImageRowBytes(level.format, level.width);
        // Each stored row is copied once from the view, stepping by pitch and taking only
        // rowBytes, so padding in the source never reaches the file.
        const uint64_t rows = ImageRowCount(level.format, level.height);
        for (uint64_t row = 0; row < rows; ++row)
        {
            const uint8_t* from = level.bytes + row * level.pitch;
            file.insert(file.end(), from, from + rowBytes);
        }
    }
    return {};
}

} // namespace gfx
