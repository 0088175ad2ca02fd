/*
 * Checks a DDS header and reads the top face, or the first slice, of each mip level. ParseLayout
 * does all the checks (magic, header sizes, pixel format, cube and volume flags, size limits, mip
 * count and whether the file holds every level of every face), so ReadDdsInfo and ReadDds give the
 * same verdict on a file. ReadDds then copies the pixel data using the offsets that check already
 * covered.
 */
#include "platform/gfximage/ByteOrder.h"
#include "platform/gfximage/DdsFile.h"
#include "platform/gfximage/DdsFormat.h"
#include "platform/gfximage/ImageLayout.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gfx
{
namespace
{

struct DdsLayout
{
    ImageInfo info;
    uint32_t depth = 1; // slices of level 0 (volumes)
    uint32_t faces = 1; // 6 for cubes
    // Bytes of one face across all its levels, all slices included.
    uint64_t faceBytes = 0;
};

// Edge of a mip level, never below 1: an edge of 100 is 12 at level 3 and 1 at level 7.
uint32_t LevelEdge(uint32_t edge, uint32_t level)
{
    return std::max<uint32_t>(1, edge >> level);
}

ImageResult Invalid(const char* message)
{
    return ImageFailure(ImageStatus::InvalidData, std::string("DDS: ") + message);
}

ImageResult ParseLayout(std::span<const uint8_t> file, DdsLayout& layout)
{
    // The magic is checked only after the whole fixed header is known to be present.
    if (file.size() < dds::kFileHeaderSize || LoadLe32(file.data()) != dds::kMagic)
        return Invalid("no header");
    const uint8_t* header = file.data();
    // Both structure sizes are fixed values; any other value rejects the file.
    if (LoadLe32(header + dds::kOffsetSize) != dds::kHeaderSize ||
        LoadLe32(header + dds::kOffsetPixelFormat) != dds::kPixelFormatSize)
        return Invalid("wrong header size");

    const uint8_t* pixel = header + dds::kOffsetPixelFormat;
    dds::PixelFormatBlock block;
    block.flags = LoadLe32(pixel + 4);
    block.fourCC = LoadLe32(pixel + 8);
    block.bitCount = LoadLe32(pixel + 12);
    block.redMask = LoadLe32(pixel + 16);
    block.greenMask = LoadLe32(pixel + 20);
    block.blueMask = LoadLe32(pixel + 24);
    block.alphaMask = LoadLe32(pixel + 28);
    const Format format = dds::FormatOfPixelBlock(block);
    if (format == Format::Unknown)
        return ImageFailure(ImageStatus::Unsupported, "DDS: pixel format not supported");

    const uint32_t width = LoadLe32(header + dds::kOffsetWidth);
    const uint32_t height = LoadLe32(header + dds::kOffsetHeight);
    const uint32_t caps2 = LoadLe32(header + dds::kOffsetCaps2);
    const bool volume = (caps2 & dds::kCaps2Volume) != 0;
    const bool cube = (caps2 & dds::kCaps2Cubemap) != 0;
    if (volume && cube) return Invalid("both cube and volume");
    if (cube && (caps2 & dds::kCaps2AllFaces) != dds::kCaps2AllFaces)
        return ImageFailure(ImageStatus::Unsupported, "DDS: cube without all six faces");
    // The depth field is read only for volumes; other textures have one slice.
    layout.depth = volume ? LoadLe32(header + dds::kOffsetDepth) : 1;
    layout.faces = cube ? 6 : 1;
    if (width == 0 || height == 0 || layout.depth == 0) return Invalid("empty image");
    if (width > kMaxImageDimension || height > kMaxImageDimension || layout.depth > kMaxImageDimension)
        return ImageFailure(ImageStatus::TooLarge, "DDS: image too large");

    // Longest possible chain is the bit width of the largest edge: 256 gives 9 levels, 256 down to
    // 1.
    const uint32_t fullChain = uint32_t(std::bit_width(std::max({width, height, layout.depth})));
    // A mip count of 0 is read as a single level.
    const uint32_t mipCount = std::max<uint32_t>(1, LoadLe32(header + dds::kOffsetMipCount));
    if (mipCount > fullChain) return Invalid("more mip levels than the size allows");

    layout.faceBytes = 0;
    for (uint32_t level = 0; level < mipCount; ++level)
        layout.faceBytes += ImageByteSize(format, LevelEdge(width, level), LevelEdge(height, level)) *
                            LevelEdge(layout.depth, level);
    // The subtraction cannot wrap because the file already holds the whole header.
    if (layout.faceBytes * layout.faces > file.size() - dds::kFileHeaderSize)
        return Invalid("pixel data truncated");

    layout.info = {width, height, mipCount, format, ImageFileType::Dds};
    return {};
}

} // namespace

bool LooksLikeDds(std::span<const uint8_t> file)
{
    return file.size() >= 4 && LoadLe32(file.data()) == dds::kMagic;
}

ImageResult ReadDdsInfo(std::span<const uint8_t> file, ImageInfo& info)
{
    DdsLayout layout;
    ImageResult result = ParseLayout(file, layout);
    // Info is written only when the header passes.
    if (result) info = layout.info;
    return result;
}

ImageResult ReadDds(std::span<const uint8_t> file, DecodedImage& image)
{
    DdsLayout layout;
    ImageResult result = ParseLayout(file, layout);
    if (!result) return result;
    const ImageInfo& info = layout.info;
    image.info = info;
    // Any levels already in the image are dropped; only face 0 is kept.
    image.levels.clear();
    // Face 0 comes first with all its levels; a volume level holds its slices
    // one after the other, so slice 0 starts each level.
    uint64_t offset = dds::kFileHeaderSize;
    for (uint32_t level = 0; level < info.MipLevels; ++level)
    {
        Image pixels = MakeImage(LevelEdge(info.Width, level), LevelEdge(info.Height, level), info.Format);
        // Copies only slice 0 of the level; the other slices follow it in the file.
        std::memcpy(pixels.bytes.data(), file.data() + offset, pixels.bytes.size());
        // Steps over the whole level: a 4x4 A8R8G8B8 volume of depth 4 copies 64 bytes but
        // advances 256.
        offset += uint64_t(pixels.bytes.size()) * LevelEdge(layout.depth, level);
        image.levels.push_back(std::move(pixels));
    }
    return {};
}

} // namespace gfx
