#include "engine/video/krAnimatedTexture.h"

#include "engine/video/krVideo.h"

#include <algorithm>
#include <cmath>

namespace
{
// Never destroyed: script values may delete instances after static destructors ran.
std::vector<krAnimatedTextureInstance*>& Instances()
{
    static auto& instances = *new std::vector<krAnimatedTextureInstance*>;
    return instances;
}
} // namespace

const std::vector<krAnimatedTextureInstance*>& LiveAnimatedTextures()
{
    return Instances();
}

krAnimatedTexture::krAnimatedTexture(const krString& name, krVideo* video, uint32_t fileId)
    : Video(video), FileId(fileId)
{
    CacheKey = name;
}

krAnimatedTexture::~krAnimatedTexture()
{
    if (Video) Video->UnloadTexture(this);
}

krTexture* krAnimatedTexture::CreateInterface()
{
    return NewInstance();
}

krAnimatedTextureInstance* krAnimatedTexture::NewInstance()
{
    return new krAnimatedTextureInstance(this);
}

krAnimatedTextureInstance::krAnimatedTextureInstance(krAnimatedTexture* animation) : Animation(animation)
{
    ++animation->InstanceCount;
    Instances().push_back(this);
}

krAnimatedTextureInstance::~krAnimatedTextureInstance()
{
    auto& instances = Instances();
    instances.erase(std::find(instances.begin(), instances.end(), this));
    if (--Animation->InstanceCount == 0) delete Animation;
}

void krAnimatedTextureInstance::Restart()
{
    Playing = true;
    Index = 0;
    RemainingLoops = -1;
    Time = 0.0f;
}

void krAnimatedTextureInstance::SetFrame(int32_t index)
{
    if (index < 0 || size_t(index) >= Animation->Sequence.size()) return;
    Index = index;
    Time = 0.0f;
}

float krAnimatedTextureInstance::Duration(int32_t index) const
{
    // Written so that a negative or not-a-number duration counts as none.
    const float duration = Animation->Sequence[size_t(index)].Duration;
    return duration > 0.0f ? duration : 0.0f;
}

bool krAnimatedTextureInstance::SkipWholeLoops(float tail)
{
    if (!(tail > 0.0f))
    {
        // A tail that takes no time would be walked for ever: the loops left
        // pass at once, and endless looping stops where it is.
        if (RemainingLoops < 0)
        {
            Time = 0.0f;
            return false;
        }
        RemainingLoops = 0;
        return true;
    }
    // One repeat or less is walked entry by entry, as the durations say; a
    // large dt would otherwise walk (or, below float precision, never end)
    // one entry at a time.
    const double repeats = std::ceil(double(Time) / double(tail)) - 1.0;
    if (repeats < 2.0) return true;
    const double skipped = RemainingLoops < 0 ? repeats : std::min(repeats, double(RemainingLoops));
    Time = float(std::max(0.0, double(Time) - skipped * double(tail)));
    if (RemainingLoops > 0) RemainingLoops -= int32_t(skipped);
    return true;
}

void krAnimatedTextureInstance::Advance(float dt)
{
    if (!Playing) return;
    const int32_t count = int32_t(Animation->Sequence.size());
    const int32_t loopStart = Animation->LoopStart;
    if (count == 0 || loopStart < 0 || loopStart >= count || Index < 0 || Index >= count) return;
    Time += dt;
    if (!std::isfinite(Time)) Time = 0.0f;
    const int32_t last = count - 1;
    float tail = 0.0f;
    for (int32_t i = loopStart; i < count; ++i)
        tail += Duration(i);

    while (Time > Duration(Index))
    {
        if (Index == loopStart && RemainingLoops != 0)
        {
            if (!SkipWholeLoops(tail)) return;
            if (!(Time > Duration(Index))) return;
        }
        if (Index == last && RemainingLoops == 0)
        {
            // Resting on the last entry: its duration is taken off until the
            // time fits, or the time ends at 0 when the entry takes none.
            const double duration = Duration(last);
            double time = 0.0;
            if (duration > 0.0) time = double(Time) - (std::ceil(double(Time) / duration) - 1.0) * duration;
            Time = float(std::clamp(time, 0.0, duration));
            return;
        }
        Time -= Duration(Index);
        if (Index < last)
            ++Index;
        else
        {
            Index = loopStart;
            if (RemainingLoops > 0) --RemainingLoops;
        }
    }
}

void AdvanceAnimatedTextures(float dt)
{
    const std::vector<krAnimatedTextureInstance*>& instances = Instances();
    for (size_t i = 0; i < instances.size(); ++i)
        instances[i]->Advance(dt);
}
