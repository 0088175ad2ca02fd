#pragma once
// One skeletal animation read from an animation file (".KRA"): named tracks, one
// per animated bone, and frames, each with a duration and one key per track. It
// knows nothing of skeletons; a skeleton maps tracks to its bones by name. The
// owner deletes it after every skeleton that plays it.
#include "engine/core/base/krString.h"
#include "engine/core/io/krReadStream.h"
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

struct krAnimationKey
{
    krVertex position;
    krQuaternion rotation;
};

struct krAnimationFrame
{
    // Seconds from this frame's keys to the next frame's.
    float duration = 0.0f;
    // One per track, in track order.
    std::vector<krAnimationKey> keys;
};

struct krAnimationData
{
    std::vector<krString> trackNames;
    // The sum of the durations, and of all but the last.
    float length = 0.0f;
    float span = 0.0f;
    std::vector<krAnimationFrame> frames;
};

class krAnimation
{
public:
    // Reads the file named by name with its last four characters replaced by
    // ".KRA". Never fails: a bad file leaves an animation without frames.
    explicit krAnimation(const krString& name, int32_t unused = 1);
    // From a file already open; name is what its console lines say.
    krAnimation(krReadStream& stream, const krString& name);

    // The first track of that name, ignoring case; -1 when none.
    int32_t FindTrack(const krString& name) const;
    float GetLength(bool span) const { return span ? data_.span : data_.length; }
    // The track's positions in the first and the last frame. Needs a frame.
    void GetTrackEnds(int32_t track, krVertex& first, krVertex& last) const;
    // The track's pose time seconds after the start of frame: positions blend
    // linearly toward the next frame's key (held from its time on), rotations by
    // slerp. The next frame after the last is the first with loop, else the last
    // itself. A frame without a positive duration gives the next key. Track and
    // frame must exist.
    void Sample(int32_t track, int32_t frame, float time, krVertex& position, krQuaternion& rotation,
                bool loop) const;

    int32_t GetTrackCount() const { return int32_t(data_.trackNames.size()); }
    int32_t GetFrameCount() const { return int32_t(data_.frames.size()); }
    const krAnimationData& GetData() const { return data_; }

private:
    krAnimationData data_;
};

// The animation file's name for a name with any extension.
krString AnimationFileName(const krString& name);

// Reads an animation file of either layout into data (emptied first). A file
// under 10 bytes gives nothing; one without the magic, of another kind, or cut
// short prints "%ls is NOT a KRA File" with name and gives nothing.
void ReadAnimationFile(krReadStream& stream, const krString& name, krAnimationData& data);
