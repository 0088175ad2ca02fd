/*
 * Turns an icon file's bytes into an Icon. The image layer finds where the file's pictures start,
 * the first one is decoded, and its rows are copied into packed pixels. If either step fails, the
 * result is null, with the layer's message in why when asked.
 */
#include "platform/ui/IconFile.h"

#include "platform/gfximage/IconFile.h"

#include <cstring>

namespace ui
{

std::shared_ptr<const Icon> LoadIconFile(std::span<const uint8_t> file, std::string* why)
{
    std::vector<uint32_t> edges;
    gfx::Image picture;
    gfx::ImageResult result = gfx::GetIconEdges(file, edges);
    if (result) result = gfx::DecodeIconFromMemory(file, edges.front(), picture);
    if (!result)
    {
        if (why) *why = result.message;
        return nullptr;
    }
    auto icon = std::make_shared<Icon>();
    icon->width = int32_t(picture.width);
    icon->height = int32_t(picture.height);
    icon->pixels.resize(size_t(picture.width) * picture.height);
    // Decoded rows may be padded out to pitch bytes, so only width four-byte pixels of each row
    // are copied, and the icon's rows lie end to end.
    for (uint32_t y = 0; y < picture.height; ++y)
        std::memcpy(icon->pixels.data() + size_t(y) * picture.width,
                    picture.bytes.data() + size_t(y) * picture.pitch, size_t(picture.width) * 4);
    return icon;
}

} // namespace ui
