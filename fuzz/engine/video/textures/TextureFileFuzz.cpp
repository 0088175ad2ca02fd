// Texture files as fuzz input: the reader's check of a file never crashes, and
// what it accepts stays inside the file and keeps the animation's invariants,
// and playing an accepted animation ends every step inside its sequence.
#include "engine/video/krAnimatedTexture.h"
#include "engine/video/textures/krTextureFileFormat.h"
#include "fuzz/support/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{

void Play(const krTextureFileLayout& layout)
{
    auto* animation = new krAnimatedTexture(krString(u"Fuzz.KRT"), nullptr, 0);
    for (const krTextureFileEntry& entry : layout.sequence)
        animation->Sequence.push_back({nullptr, entry.duration});
    animation->LoopStart = layout.loopStart;
    const std::unique_ptr<krAnimatedTextureInstance> instance(animation->NewInstance());
    for (const int32_t loops : {-1, 2})
    {
        instance->Restart();
        instance->SetLoopCount(loops);
        for (const float dt : {0.0f, 0.016f, 0.5f, 1e9f, 3.4e38f})
        {
            instance->Advance(dt);
            FUZZ_CHECK(instance->Index >= 0 && size_t(instance->Index) < layout.sequence.size());
        }
    }
}

} // namespace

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
        Play(layout);
    }
    return 0;
}
