#pragma once
// Flip-book textures: one shared animation per file holds the frame textures
// and a timed sequence over them, and every user holds an instance of its own
// with its own place in the sequence. Main thread only.
#include "engine/video/krTexture.h"
#include "engine/video/krTextureImplementation.h"

#include <memory>
#include <vector>

class krAnimatedTextureInstance;
class krVideo;

class krAnimatedTexture : public krTextureImplementation
{
public:
    struct Entry
    {
        krTexture* Frame = nullptr; // one of Frames
        float Duration = 0.0f;      // seconds
    };

    krAnimatedTexture(const krString& name, krVideo* video, uint32_t fileId);
    // Leaves the video's caches, then deletes the frames.
    ~krAnimatedTexture() override;

    krTexture* CreateInterface() override;
    void ForgetVideo() override { Video = nullptr; }
    // Index 0, time 0, looping for ever, playing.
    krAnimatedTextureInstance* NewInstance();

    krVideo* Video;
    std::vector<std::unique_ptr<krTexture>> Frames;
    std::vector<Entry> Sequence; // never empty once read
    int32_t LoopStart = 0;       // below the number of entries
    float TotalDuration = 0.0f;
    int32_t InstanceCount = 0;
    uint32_t FileId;
};

// One user's view of an animation; the last one deletes the animation.
class krAnimatedTextureInstance : public krTexture
{
public:
    explicit krAnimatedTextureInstance(krAnimatedTexture* animation);
    ~krAnimatedTextureInstance() override;

    int32_t GetType() const override { return kAnimatedKind; }
    krTextureImplementation* GetImplementation() const override { return Animation; }
    // The frame that the instance's place names.
    krTexture* GetTexture() override { return Current(); }
    float GetWidth() const override { return Current()->GetWidth(); }
    float GetHeight() const override { return Current()->GetHeight(); }
    float GetImageWidth() const override { return Current()->GetImageWidth(); }
    float GetImageHeight() const override { return Current()->GetImageHeight(); }
    int32_t GetLevelCount() const override { return Current()->GetLevelCount(); }
    int32_t GetFormat() const override { return Current()->GetFormat(); }
    krString GetName() const override { return Current()->GetName(); }
    krTexture* Clone() override { return Animation->NewInstance(); }

    void Restart();
    // Moves dt seconds on along the sequence: entries before LoopStart play
    // once, the rest repeats RemainingLoops more times (for ever when negative)
    // and then the last entry stays. An entry is left only once its duration is
    // exceeded.
    void Advance(float dt);
    void Play() { Playing = true; }
    void Pause() { Playing = false; }
    // An index outside the sequence changes nothing.
    void SetFrame(int32_t index);
    void SetLoopCount(int32_t count) { RemainingLoops = count; }

    krAnimatedTexture* Animation;
    int32_t Index = 0;
    float Time = 0.0f;           // seconds in the current entry
    int32_t RemainingLoops = -1; // -1: for ever
    bool Playing = true;

private:
    float Duration(int32_t index) const;
    // Walks whole repeats of the tail in one step; false when the walk ends.
    bool SkipWholeLoops(float tail);
    krTexture* Current() const { return Animation->Sequence[size_t(Index)].Frame; }
};

// Every live instance, oldest first.
const std::vector<krAnimatedTextureInstance*>& LiveAnimatedTextures();

// Every live instance advances by dt seconds, oldest first.
void AdvanceAnimatedTextures(float dt);
