// Texture files as fuzz input: the reader's check of a file never crashes, and
// what it accepts stays inside the file and keeps the animation's invariants.
#include "engine/video/textures/krTextureFileFormat.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krTextureFileLayout layout;
    if (!ReadTextureFileLayout({data, size}, layout)) return 0;
    FUZZ_CHECK(!layout.frames.empty());
    for (const krTextureFileFrame& frame : layout.frames)
        for (const krTextureFileLevel& level : frame.levels)
            FUZZ_CHECK(level.size >= 0 && level.offset + size_t(level.size) <= size);
    if (layout.frames.size() > 1)
    {
        FUZZ_CHECK(!layout.sequence.empty());
        FUZZ_CHECK(layout.loopStart >= 0 && size_t(layout.loopStart) < layout.sequence.size());
        for (const krTextureFileEntry& entry : layout.sequence)
            FUZZ_CHECK(entry.frame >= 0 && size_t(entry.frame) < layout.frames.size() &&
                       entry.duration >= 0.0f);
    }
    return 0;
}
