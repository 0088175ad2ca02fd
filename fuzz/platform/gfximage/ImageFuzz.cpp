// Every image file kind through the decoder, then what the engine does with a
// picture that decodes: conversion to other formats (DXT included), scaling,
// normal maps, and saving it again.
#include "fuzz/support/FuzzCheck.h"
#include "platform/gfximage/ImageDecoder.h"
#include "platform/gfximage/ImageEncoder.h"
#include "platform/gfximage/ImageLayout.h"
#include "platform/gfximage/ImageRegion.h"
#include "platform/gfximage/NormalMap.h"
#include "platform/gfximage/SurfaceLoader.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace
{

using gfx::Format;
using gfx::ImageFileType;

// The conversions see at most this corner of a picture: the decoders are what
// is fuzzed, and big pictures would make every run slow.
constexpr uint32_t kCornerEdge = 32;

constexpr Format kTargetFormats[] = {
    Format::A8R8G8B8,     Format::X8R8G8B8, Format::R5G6B5,        Format::A1R5G5B5,    Format::A4R4G4B4,
    Format::A8,           Format::L8,       Format::A8L8,          Format::A2R10G10B10, Format::G16R16,
    Format::A16B16G16R16, Format::R16F,     Format::A16B16G16R16F, Format::R32F,        Format::DXT1,
    Format::DXT3,         Format::DXT5};

bool SameInfo(const gfx::ImageInfo& a, const gfx::ImageInfo& b)
{
    return a.Width == b.Width && a.Height == b.Height && a.MipLevels == b.MipLevels && a.Format == b.Format &&
           a.FileType == b.FileType;
}

// Sizes within the limits, every level where the header puts it, pictures
// (all kinds but DDS) in the two 8-bit formats with opaque X8R8G8B8.
void CheckDecoded(const gfx::DecodedImage& image)
{
    const gfx::ImageInfo& info = image.info;
    FUZZ_CHECK(info.Width >= 1 && info.Width <= gfx::kMaxImageDimension);
    FUZZ_CHECK(info.Height >= 1 && info.Height <= gfx::kMaxImageDimension);
    FUZZ_CHECK(image.levels.size() == info.MipLevels);
    for (uint32_t level = 0; level < image.levels.size(); ++level)
    {
        const gfx::Image& picture = image.levels[level];
        FUZZ_CHECK(picture.width == std::max(1u, info.Width >> level));
        FUZZ_CHECK(picture.height == std::max(1u, info.Height >> level));
        FUZZ_CHECK(picture.format == info.Format);
        FUZZ_CHECK(picture.pitch == gfx::ImageRowBytes(picture.format, picture.width));
        FUZZ_CHECK(picture.bytes.size() == gfx::ImageByteSize(picture.format, picture.width, picture.height));
        FUZZ_CHECK(gfx::CanReadFormat(picture.format));
    }
    if (info.FileType == ImageFileType::Dds) return;
    FUZZ_CHECK(info.MipLevels == 1);
    FUZZ_CHECK(uint64_t(info.Width) * info.Height <= gfx::kMaxImagePixels);
    FUZZ_CHECK(info.Format == Format::A8R8G8B8 || info.Format == Format::X8R8G8B8);
    if (info.Format == Format::X8R8G8B8)
        for (size_t i = 3; i < image.levels[0].bytes.size(); i += 4)
            FUZZ_CHECK(image.levels[0].bytes[i] == 0xFF);
}

// Picks the conversions from the picture itself, so that the fuzzer steers
// them through the file.
uint32_t Choice(const gfx::Image& picture)
{
    uint32_t choice = picture.width * 31 + picture.height * 17;
    for (size_t i = 0; i < std::min<size_t>(8, picture.bytes.size()); ++i)
        choice = choice * 131 + picture.bytes[i];
    return choice;
}

gfx::Image ConvertedCorner(const gfx::ImageView& source, const gfx::Rect& corner, Format format,
                           uint32_t width, uint32_t height, uint32_t filter, uint32_t colorKey)
{
    gfx::Image target = gfx::MakeImage(width, height, format);
    const gfx::ImageResult result =
        gfx::LoadSurfaceFromMemory(target.MutableView(), nullptr, source, &corner, filter, colorKey);
    FUZZ_CHECK(result);
    return target;
}

// Saved and read back, the corner comes back as it was: exactly as PNG or TGA
// from 8-bit colour, and in its own format as DDS.
void CheckSavedAgain(ImageFileType type, const gfx::ImageView& source, const gfx::Rect& corner,
                     const gfx::Image& expected)
{
    std::vector<uint8_t> file;
    FUZZ_CHECK(gfx::SaveSurfaceToMemory(file, type, source, &corner));
    gfx::DecodedImage again;
    FUZZ_CHECK(gfx::DecodeImageFromMemory(file, again));
    FUZZ_CHECK(again.levels.size() == 1);
    FUZZ_CHECK(again.levels[0].format == expected.format);
    FUZZ_CHECK(again.levels[0].bytes == expected.bytes);
}

void CheckNormalMap(const gfx::Image& heights, uint32_t choice)
{
    const uint32_t width = 1 + choice % 40, height = 1 + (choice >> 6) % 40;
    gfx::Image normals = gfx::MakeImage(width, height, Format::A8R8G8B8);
    const uint32_t channel = 1 + (choice >> 12) % 31;
    const uint32_t flags = ((choice >> 17) & 3) << 16 | ((choice >> 19) & 1) << 19;
    const float amplitude = float((choice >> 20) % 17) - 4.0f;
    FUZZ_CHECK(gfx::ComputeNormalMap(normals.MutableView(), heights.View(), flags, channel, amplitude));
    // Unit normals facing out of the surface: z is never below zero.
    for (size_t i = 0; i < normals.bytes.size(); i += 4)
        FUZZ_CHECK(normals.bytes[i] >= 127 && normals.bytes[i + 3] == 0xFF);
}

void Exercise(const gfx::Image& top)
{
    const uint32_t choice = Choice(top);
    const gfx::Rect corner{0, 0, int32_t(std::min(top.width, kCornerEdge)),
                           int32_t(std::min(top.height, kCornerEdge))};
    const uint32_t width = uint32_t(corner.right), height = uint32_t(corner.bottom);

    const Format format = kTargetFormats[choice % std::size(kTargetFormats)];
    ConvertedCorner(top.View(), corner, format, width, height, gfx::ImageFilter::None, 0);

    const uint32_t filters[] = {gfx::ImageFilter::None, gfx::ImageFilter::Point, gfx::ImageFilter::Linear,
                                gfx::ImageFilter::Triangle, gfx::ImageFilter::Box};
    const uint32_t filter = filters[(choice >> 5) % 5] | ((choice >> 8) & 3) << 16;
    const uint32_t colorKey = (choice >> 10) & 1 ? 0xFF000000u | (choice >> 11) : 0;
    ConvertedCorner(top.View(), corner, Format::A8R8G8B8, 1 + (choice >> 3) % 48, 1 + (choice >> 9) % 48,
                    filter, colorKey);

    const gfx::Image argb =
        ConvertedCorner(top.View(), corner, Format::A8R8G8B8, width, height, gfx::ImageFilter::None, 0);
    CheckNormalMap(argb, choice);
    // PNG costs most to write; TGA keeps the other runs fast.
    const ImageFileType lossless = (choice >> 24) % 4 == 0 ? ImageFileType::Png : ImageFileType::Tga;
    CheckSavedAgain(lossless, argb.View(), gfx::WholeImage(argb.View()), argb);
    CheckSavedAgain(
        ImageFileType::Dds, top.View(), corner,
        ConvertedCorner(top.View(), corner, top.format, width, height, gfx::ImageFilter::None, 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> file(data, size);
    gfx::ImageInfo info;
    const gfx::ImageResult infoResult = gfx::GetImageInfoFromMemory(file, info);
    gfx::DecodedImage image;
    const gfx::ImageResult decoded = gfx::DecodeImageFromMemory(file, image);
    if (!decoded)
    {
        // A refused file leaves no picture behind and says why.
        FUZZ_CHECK(image.levels.empty());
        FUZZ_CHECK(!decoded.message.empty());
        return 0;
    }
    // What decodes has the same description without decoding.
    FUZZ_CHECK(infoResult);
    FUZZ_CHECK(SameInfo(info, image.info));
    CheckDecoded(image);
    Exercise(image.levels[0]);
    return 0;
}
