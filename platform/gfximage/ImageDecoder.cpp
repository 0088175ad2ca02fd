#include "platform/gfximage/ImageDecoder.h"

#include "platform/gfximage/DdsFile.h"
#include "platform/gfximage/ImageProbe.h"
#include "platform/gfximage/StbCodec.h"
#include "platform/gfximage/TiffCodec.h"

namespace gfx
{
namespace
{

ImageResult Unrecognised()
{
    return ImageFailure(ImageStatus::Unsupported, "not an image file of a known kind");
}

} // namespace

ImageResult GetImageInfoFromMemory(std::span<const uint8_t> file, ImageInfo& info)
{
    ImageFileType type;
    if (!DetectImageFileType(file, type)) return Unrecognised();
    if (type == ImageFileType::Dds) return ReadDdsInfo(file, info);
    if (type == ImageFileType::Tif) return ReadTiffInfo(file, info);
    uint32_t width = 0, height = 0;
    if (ImageResult result = ProbeImageFile(type, file, width, height); !result) return result;
    info = {width, height, 1, StbHasAlpha(file) ? Format::A8R8G8B8 : Format::X8R8G8B8, type};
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
        if (ImageResult result = ProbeImageFile(type, file, width, height); !result) return result;
        if (ImageResult result = StbDecode(file, width, height, picture); !result) return result;
    }
    image.info = {picture.width, picture.height, 1, picture.format, type};
    image.levels.clear();
    image.levels.push_back(std::move(picture));
    return {};
}

} // namespace gfx
