// Icon files through the directory walk and the picture decoders, at the two
// sizes the window asks for and one the file is unlikely to hold.
#include "fuzz/support/FuzzCheck.h"
#include "platform/gfximage/IconFile.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> file(data, size);
    for (uint32_t edge : {32u, 16u, 20u})
    {
        gfx::Image picture;
        const gfx::ImageResult result = gfx::DecodeIconFromMemory(file, edge, picture);
        if (!result)
        {
            // A refused file leaves no picture and says why.
            FUZZ_CHECK(picture.bytes.empty());
            FUZZ_CHECK(!result.message.empty());
            continue;
        }
        FUZZ_CHECK(picture.width == edge && picture.height == edge);
        FUZZ_CHECK(picture.format == gfx::Format::A8R8G8B8);
        FUZZ_CHECK(picture.pitch == edge * 4);
        FUZZ_CHECK(picture.bytes.size() == size_t(edge) * edge * 4);
    }
    return 0;
}
