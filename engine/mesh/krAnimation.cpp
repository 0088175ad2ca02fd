/*
 * Builds animations from KRA files and samples their tracks. The name constructor derives the file
 * name and uses a fixed two-frame animation when the file is absent; otherwise it hands the opened
 * stream to ReadAnimationFile. Sample blends a frame's key toward the next frame's.
 */
#include "engine/mesh/krAnimation.h"

#include "engine/core/base/krAssert.h"
#include "engine/core/io/krFile.h"

namespace
{

// Where a missing file leaves the animation: two frames of a second, no tracks.
krAnimationData MissingFileAnimation()
{
    krAnimationData data;
    data.frames.resize(2);
    data.frames[0].duration = 1.0f;
    data.frames[1].duration = 1.0f;
    data.length = 0.1f;
    data.span = 0.1f;
    return data;
}

} // namespace

krString AnimationFileName(const krString& name)
{
    // Example: "walk.ANM" keeps its first four characters and becomes "walk.KRA".
    return krString::Format(u"%ls.KRA", name.Substring({0, name.Length() - 4}));
}

krAnimation::krAnimation(const krString& name, int32_t)
{
    const krString fileName = AnimationFileName(name);
    if (!FileExists(fileName))
    {
        data_ = MissingFileAnimation();
        return;
    }
    ReadAnimationFile(*OpenFileRead(fileName), name, data_);
}

krAnimation::krAnimation(krReadStream& stream, const krString& name)
{
    ReadAnimationFile(stream, name, data_);
}

int32_t krAnimation::FindTrack(const krString& name) const
{
    for (size_t t = 0; t < data_.trackNames.size(); ++t)
        if (data_.trackNames[t].Equals(name)) return int32_t(t);
    return -1;
}

void krAnimation::GetTrackEnds(int32_t track, krVertex& first, krVertex& last) const
{
    KR_ASSERT(!data_.frames.empty() && track >= 0 && track < GetTrackCount());
    first = data_.frames.front().keys[size_t(track)].position;
    last = data_.frames.back().keys[size_t(track)].position;
}

void krAnimation::Sample(int32_t track, int32_t frame, float time, krVertex& position, krQuaternion& rotation,
                         bool loop) const
{
    const int32_t count = GetFrameCount();
    KR_ASSERT(frame >= 0 && frame < count && track >= 0 && track < GetTrackCount());
    // Example: with 4 frames and frame 3, loop blends toward frame 0; without loop it blends
    // toward itself and holds its pose.
    const int32_t next = loop ? (frame + 1) % count : (frame + 1 < count ? frame + 1 : frame);
    const krAnimationFrame& from = data_.frames[size_t(frame)];
    const krAnimationKey& a = from.keys[size_t(track)];
    const krAnimationKey& b = data_.frames[size_t(next)].keys[size_t(track)];
    // A frame without a positive duration (0, negative, NaN) has no inside.
    const float t = from.duration > 0.0f ? time / from.duration : 1.0f;
    // Clamped to [0, 1]: with a duration of 0.5 and a time of 0.25, the position lies halfway.
    // Past the duration it holds the next key.
    const float factor = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    position = a.position + (b.position - a.position) * factor;
    a.rotation.Slerp(rotation, b.rotation, t);
}
