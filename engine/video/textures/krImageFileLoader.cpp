/*
 * Decodes an image file from the engine's file systems into a new texture whose format, size and
 * level count come from the decoded image's info.
 */
#include "engine/video/textures/krImageFileLoader.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideo.h"
#include "platform/gfximage/ImageDecoder.h"

#include <algorithm>

// The file kinds handed to the loader base.
krImageFileLoader::krImageFileLoader()
    : krTextureLoader({krString(u"JPG"), krString(u"PNG"), krString(u"BMP"), krString(u"GIF"),
                       krString(u"TIF"), krString(u"DDS"), krString(u"TGA")})
{
}

krTexture* krImageFileLoader::Load(const krString& path, uint32_t id, krVideo& video)
{
    const std::unique_ptr<krReadStream> stream = OpenFileRead(path);
    // A negative size reported by the stream reads as an empty buffer.
    std::vector<uint8_t> file(size_t(std::max(stream->GetSize(), 0)));
    stream->Read(file.data(), int32_t(file.size()));
    gfx::DecodedImage image;
    if (const gfx::ImageResult result = gfx::DecodeImageFromMemory(file, image); !result)
    {
        krConsoleHub::Printf("%ls is not a valid image (%s)", path, result.message.c_str());
        return nullptr;
    }
    krTextureDesc desc;
    desc.Format = FromD3DFormat(image.info.Format);
    desc.Width = desc.AllocWidth = int32_t(image.info.Width);
    desc.Height = desc.AllocHeight = int32_t(image.info.Height);
    desc.Levels = int32_t(image.info.MipLevels);
    // The texture is made under the caller's id; a null from the device ends the load without a
    // message.
    krTexture* texture = video.CreateTexture(&desc, id);
    if (texture == nullptr) return nullptr;
    texture->LoadFromImage(image);
    // Named like texture files, so that the texture can tell where it came from.
    texture->SetName(path);
    return texture;
}
