// The animation reader over a memory stream, then every key sampled the way
// playback samples it: any input gives tracks and frames whose keys are all there,
// and sampling never leaves them.
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krAnimation.h"
#include "fuzz/support/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    krMemoryReadStream stream(std::vector<uint8_t>(data, data + size), krString(u"Fuzz.KRA"));
    const krAnimation animation(stream, krString(u"Fuzz.KRA"));
    const krAnimationData& read = animation.GetData();
    FUZZ_CHECK(read.frames.size() <= size);
    for (const krAnimationFrame& frame : read.frames)
        FUZZ_CHECK(frame.keys.size() == read.trackNames.size());
    for (int32_t track = 0; track < animation.GetTrackCount(); ++track)
        for (int32_t frame = 0; frame < animation.GetFrameCount(); ++frame)
            for (const float time : {0.0f, 0.1f, 1e30f})
            {
                krVertex position;
                krQuaternion rotation;
                animation.Sample(track, frame, time, position, rotation, frame % 2 == 0);
                FUZZ_CHECK(position.w == 0.0f);
            }
    return 0;
}
