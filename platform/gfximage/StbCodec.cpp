/*
 * Uses stb_image to read BMP and TGA and stb_image_write to produce PNG, BMP, TGA and JPEG, all in
 * memory. Decoding asks stb for four-channel RGBA and checks the size against the one the probe
 * read. It then swaps the bytes into the B, G, R, A order of A8R8G8B8 or X8R8G8B8, with alpha
 * taken from stb's channel count. Encoding collects stb's output through a callback into the
 * caller's vector.
 */
#include "platform/gfximage/StbCodec.h"

#include "platform/gfximage/ImageLayout.h"
#include "platform/gfximage/PictureDecoders.h"

#include <climits>

// Reading only BMP and TGA (the other kinds have decoders made for hostile
// input), from memory only, no larger than we accept; private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_WRITE_STATIC
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_MAX_DIMENSIONS 16384
#include "platform/gfximage/StbImplementation.h"

#include <memory>

namespace gfx
{
namespace
{

// Keeps stb's own dimension limit in step with the one the probes use.
static_assert(STBI_MAX_DIMENSIONS == kMaxImageDimension);

constexpr int kJpegQuality = 95;

// stb takes lengths as int, so larger buffers are refused rather than truncated.
bool FitsStb(std::span<const uint8_t> file)
{
    return file.size() <= size_t(INT_MAX);
}

void AppendBytes(void* context, void* data, int size)
{
    auto* file = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    file->insert(file->end(), bytes, bytes + size);
}

} // namespace

bool BmpOrTgaHasAlpha(std::span<const uint8_t> file)
{
    int width, height, channels = 0;
    if (!FitsStb(file) || !stbi_info_from_memory(file.data(), int(file.size()), &width, &height, &channels))
        return false;
    // Two channels are grey with alpha and four are RGBA; one and three have no alpha.
    return channels == 2 || channels == 4;
}

ImageResult DecodeBmpOrTga(std::span<const uint8_t> file, uint32_t width, uint32_t height, Image& image)
{
    if (!FitsStb(file)) return ImageFailure(ImageStatus::TooLarge, "image file too large");
    const bool alpha = BmpOrTgaHasAlpha(file);
    int decodedWidth, decodedHeight, channels;
    // Requests four channels whatever the file holds; the unique_ptr frees stb's buffer on every
    // return path.
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(file.data(), int(file.size()), &decodedWidth, &decodedHeight, &channels, 4),
        stbi_image_free);
    if (!rgba) return ImageFailure(ImageStatus::InvalidData, std::string("image: ") + stbi_failure_reason());
    if (uint32_t(decodedWidth) != width || uint32_t(decodedHeight) != height)
        return ImageFailure(ImageStatus::InvalidData, "image: decoded size differs from the header");

    image = MakeImage(width, height, alpha ? Format::A8R8G8B8 : Format::X8R8G8B8);
    const stbi_uc* from = rgba.get();
    uint8_t* to = image.bytes.data();
    for (size_t i = 0, count = size_t(width) * height; i < count; ++i, from += 4, to += 4)
    {
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
        to[3] = alpha ? from[3] : 0xFF;
    }
    return {};
}

ImageResult StbEncode(ImageFileType type, uint32_t width, uint32_t height, int channels,
                      const uint8_t* pixels, std::vector<uint8_t>& file)
{
    if (width > kMaxImageDimension || height > kMaxImageDimension)
        return ImageFailure(ImageStatus::InvalidCall, "image too large to encode");
    // Cleared first so the vector holds only this file's bytes, since AppendBytes only appends.
    file.clear();
    // Both sizes are at most 16384, so the int conversions and the PNG stride w * channels fit.
    const int w = int(width), h = int(height);
    int written = 0;
    switch (type)
    {
    case ImageFileType::Png:
        written = stbi_write_png_to_func(AppendBytes, &file, w, h, channels, pixels, w * channels);
        break;
    case ImageFileType::Bmp:
        written = stbi_write_bmp_to_func(AppendBytes, &file, w, h, channels, pixels);
        break;
    case ImageFileType::Tga:
        written = stbi_write_tga_to_func(AppendBytes, &file, w, h, channels, pixels);
        break;
    case ImageFileType::Jpg:
        written = stbi_write_jpg_to_func(AppendBytes, &file, w, h, channels, pixels, kJpegQuality);
        break;
    default:
        return ImageFailure(ImageStatus::InvalidCall, "not a file kind stb writes");
    }
    if (!written) return ImageFailure(ImageStatus::OutOfMemory, "image encoding failed");
    return {};
}

} // namespace gfx
