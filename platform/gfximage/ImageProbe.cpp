/*
 * Finds an image's kind from its leading bytes, runs that kind's header walker and then applies
 * the shared size limits. ProbeImageFile only dispatches on the type it is given, so
 * DetectImageFileType comes first.
 */
#include "platform/gfximage/ImageProbe.h"

#include "platform/gfximage/DdsFile.h"

#include <cstring>
#include <utility>

namespace gfx
{

ImageResult ProbeFailure(const char* kind, const char* what)
{
    return ImageFailure(ImageStatus::InvalidData, std::string(kind) + ": " + what);
}

bool DetectImageFileType(std::span<const uint8_t> file, ImageFileType& type)
{
    // Each signature is compared only when the file is at least that long, so short files fall
    // through to the next test.
    auto startsWith = [&](const char* signature, size_t length)
    { return file.size() >= length && std::memcmp(file.data(), signature, length) == 0; };
    if (startsWith("\x89PNG", 4))
        type = ImageFileType::Png;
    else if (startsWith("\xFF\xD8\xFF", 3))
        type = ImageFileType::Jpg;
    else if (startsWith("GIF8", 4))
        type = ImageFileType::Gif;
    else if (startsWith("BM", 2))
        type = ImageFileType::Bmp;
    else if (startsWith("II*\0", 4) || startsWith("MM\0*", 4))
        type = ImageFileType::Tif;
    else if (LooksLikeDds(file))
        type = ImageFileType::Dds;
    else if (IsTgaHeader(file))
        type = ImageFileType::Tga;
    else
        return false;
    return true;
}

ImageResult ProbeImageFile(ImageFileType type, std::span<const uint8_t> file, uint32_t& width,
                           uint32_t& height)
{
    using Walker = ImageResult (*)(std::span<const uint8_t>, uint32_t&, uint32_t&);
    static constexpr std::pair<ImageFileType, Walker> kWalkers[] = {{ImageFileType::Png, ProbePng},
                                                                    {ImageFileType::Jpg, ProbeJpeg},
                                                                    {ImageFileType::Gif, ProbeGif},
                                                                    {ImageFileType::Bmp, ProbeBmp},
                                                                    {ImageFileType::Tga, ProbeTga}};
    for (const auto& [kind, walk] : kWalkers)
        if (kind == type)
        {
            ImageResult result = walk(file, width, height);
            // The size is checked against the limits only when the walk succeeded; otherwise the
            // walker's own failure is returned.
            return result ? CheckDecodedSize(width, height) : result;
        }
    // A kind outside the table is a caller error, so it is reported as InvalidCall rather than as
    // bad data.
    return ImageFailure(ImageStatus::InvalidCall, "not a file kind that is probed");
}

ImageResult CheckDecodedSize(uint32_t width, uint32_t height)
{
    if (width == 0 || height == 0) return ImageFailure(ImageStatus::InvalidData, "image without pixels");
    // The product is taken in 64 bits, so two large sides cannot wrap below kMaxImagePixels.
    if (width > kMaxImageDimension || height > kMaxImageDimension ||
        uint64_t(width) * height > kMaxImagePixels)
        return ImageFailure(ImageStatus::TooLarge, "image too large");
    return {};
}

} // namespace gfx
