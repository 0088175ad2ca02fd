/*
 * Writes a rectangle of a surface as an image file. The format, the view and the rectangle are
 * checked first. DDS copies the rectangle in the surface's own format; every other kind reads it
 * into floats, packs 8-bit channels and hands them to StbEncode.
 */
#include "platform/gfximage/ImageEncoder.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfximage/DdsFile.h"
#include "platform/gfximage/Image.h"
#include "platform/gfximage/ImageLayout.h"
#include "platform/gfximage/ImageRegion.h"
#include "platform/gfximage/StbCodec.h"
#include "platform/gfximage/SurfaceLoader.h"

namespace gfx
{
namespace
{

ImageResult SaveDds(std::vector<uint8_t>& file, const ImageView& source, const Rect& rect)
{
    // The copy is tightly packed and of the rectangle's size. LoadSurfaceFromMemory with no filter
    // moves the pixels into it, and it is then written as a single level.
    Image copy = MakeImage(uint32_t(rect.right - rect.left), uint32_t(rect.bottom - rect.top), source.format);
    if (ImageResult result =
            LoadSurfaceFromMemory(copy.MutableView(), nullptr, source, &rect, ImageFilter::None, 0);
        !result)
        return result;
    const ImageView level = copy.View();
    return WriteDds({&level, 1}, file);
}

} // namespace

ImageResult SaveSurfaceToMemory(std::vector<uint8_t>& file, ImageFileType type, const ImageView& source,
                                const Rect* rect)
{
    if (!CanReadFormat(source.format)) return ImageFailure(ImageStatus::Unsupported, "format cannot be read");
    if (!IsUsableView(source))
        return ImageFailure(ImageStatus::InvalidCall, "image without pixels or with a short pitch");
    // A given rectangle must stay within the surface.
    const Rect area = rect ? *rect : WholeImage(source);
    if (!IsInside(area, source)) return ImageFailure(ImageStatus::InvalidCall, "rectangle outside the image");
    if (type == ImageFileType::Dds) return SaveDds(file, source, area);

    RgbaImage pixels;
    ReadRegion(source, area, pixels);
    // Four channels are used only when the format has alpha and the kind is not JPG.
    const int channels = GetFormatInfo(source.format).hasAlpha && type != ImageFileType::Jpg ? 4 : 3;
    std::vector<uint8_t> packed(pixels.pixels.size() * channels);
    uint8_t* to = packed.data();
    for (const ColorValue& pixel : pixels.pixels)
    {
        // The packed value holds alpha in its top byte. Bytes go out as red, green, blue, then
        // alpha: 0x80FF4000 gives FF, 40, 00, 80.
        const uint32_t argb = ColorToArgb(pixel);
        *to++ = uint8_t(argb >> 16);
        *to++ = uint8_t(argb >> 8);
        *to++ = uint8_t(argb);
        if (channels == 4) *to++ = uint8_t(argb >> 24);
    }
    return StbEncode(type, pixels.width, pixels.height, channels, packed.data(), file);
}

} // namespace gfx
