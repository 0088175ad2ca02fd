/*
 * Recognises a file by its content and decodes it into one or more levels. DDS and TIFF go to
 * their own readers. Every other kind passes first through ProbeImageFile, which checks structure
 * and size, and only then through its decoder from kKinds, which receives the probed size. Info
 * requests follow the same route without decoding, taking alpha from the kind's hasAlpha test.
 */
#include "platform/gfximage/ImageDecoder.h"

#include "platform/gfximage/DdsFile.h"
#include "platform/gfximage/ImageProbe.h"
#include "platform/gfximage/PictureDecoders.h"
#include "platform/gfximage/TiffCodec.h"

namespace gfx
{
namespace
{

ImageResult Unrecognised()
{
    return ImageFailure(ImageStatus::Unsupported, "not an image file of a known kind");
}

// One row per kind read through the probe: its alpha test, which picks A8R8G8B8 over X8R8G8B8, and
// its decoder.
struct PictureKind
{
    ImageFileType type;
    bool (*hasAlpha)(std::span<const uint8_t> file);
    ImageResult (*decode)(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image);
};

bool NeverAlpha(std::span<const uint8_t>)
{
    return false;
}

// A GIF frame may leave pixels transparent, so GIFs always come with alpha.
bool AlwaysAlpha(std::span<const uint8_t>)
{
    return true;
}

// The kinds behind the container walk; DDS and TIFF read their own containers.
const PictureKind* FindPictureKind(ImageFileType type)
{
    // Any kind DetectImageFileType can report, apart from DDS and TIFF, needs a row here as well
    // as a walker in ProbeImageFile. Both callers dereference the lookup once the probe has
    // succeeded.
    static constexpr PictureKind kKinds[] = {{ImageFileType::Png, PngHasAlpha, DecodePng},
                                             {ImageFileType::Jpg, NeverAlpha, DecodeJpeg},
                                             {ImageFileType::Gif, AlwaysAlpha, DecodeGif},
                                             {ImageFileType::Bmp, BmpOrTgaHasAlpha, DecodeBmpOrTga},
                                             {ImageFileType::Tga, BmpOrTgaHasAlpha, DecodeBmpOrTga}};
    for (const PictureKind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

} // namespace

ImageResult GetImageInfoFromMemory(std::span<const uint8_t> file, ImageInfo& info)
{
    ImageFileType type;
    if (!DetectImageFileType(file, type)) return Unrecognised();
    if (type == ImageFileType::Dds) return ReadDdsInfo(file, info);
    if (type == ImageFileType::Tif) return ReadTiffInfo(file, info);
    // Looked up before the probe but used only after the probe succeeds.
    const PictureKind* kind = FindPictureKind(type);
    uint32_t width = 0, height = 0;
    if (ImageResult result = ProbeImageFile(type, file, width, height); !result) return result;
    // A single level, whose format comes from the alpha test rather than from decoding.
    info = {width, height, 1, kind->hasAlpha(file) ? Format::A8R8G8B8 : Format::X8R8G8B8, type};
    return {};
}

ImageResult DecodeImageFromMemory(std::span<const uint8_t> file, DecodedImage& image)
{
    ImageFileType type;
    if (!DetectImageFileType(file, type)) return Unrecognised();
    if (type == ImageFileType::Dds) return ReadDds(file, image);
    Image picture;
    if (type == ImageFileType::Tif)
    {
        if (ImageResult result = ReadTiff(file, picture); !result) return result;
    }
    else
    {
        uint32_t width = 0, height = 0;
        // The probe runs first, so the decoder only sees files whose size passed CheckDecodedSize.
        if (ImageResult result = ProbeImageFile(type, file, width, height); !result) return result;
        if (ImageResult result = FindPictureKind(type)->decode(file, width, height, picture); !result)
            return result;
    }
    // Levels are replaced only after decoding succeeds, so a failure leaves image as it was.
    image.info = {picture.width, picture.height, 1, picture.format, type};
    image.levels.clear();
    image.levels.push_back(std::move(picture));
    return {};
}

} // namespace gfx
