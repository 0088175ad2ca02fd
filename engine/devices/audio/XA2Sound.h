#pragma once
// The output device's sound: a cached sample played through a mixer voice of
// its own, positioned against the nearest listener when 3D is on. A streamed
// sound owns its decoder and feeds its voice from a stream thread.
#include "engine/devices/audio/XA2Sample.h"
#include "engine/devices/audio/krSound.h"
#include "platform/audio/Positioning.h"
#include "platform/audio/SourceVoice.h"

#include <memory>

class XA2Audio;
class XA2Voice;

// The loop count of the buffer that plays a sample: -1 loops for ever, other
// negative counts play once, at most kMaxLoopCount further passes.
uint32_t BufferLoopCount(int32_t loopCount);
// The frame a sample starts at, on a multiple of 128 frames.
uint32_t BufferPlayBegin(float seconds, uint32_t samplesPerSecond);

class XA2Sound final : public krSound
{
public:
    XA2Sound(XA2Audio& device, bool streamed);
    // Stops, gives the voice back and leaves the group.
    ~XA2Sound() override;

    // The audible volume is the own volume times the group's.
    void SetVolume(float volume) override;

    krSound* Clone() override;
    krSoundDecoder* GetStream() const override { return decoder_.get(); }
    void Play(int32_t loopCount) override;
    void Pause() override;
    void Stop() override;
    void SetPitch(float ratio) override;
    void PlayFrom(float seconds) override;
    float GetPlayTime() const override { return 0.0f; }
    // For a streamed sound the length of its one-second ring.
    float GetLength() const override;
    bool IsPlaying() const override;
    void Disable3D() override { threeD_ = false; }
    void Enable3D(int32_t curveMode) override;
    void SetFadeIn(float seconds) override { fadeInRate_ = FadeRate(seconds); }
    void SetFadeOut(float seconds) override { fadeOutRate_ = FadeRate(seconds); }
    void SetMinMax(float min, float max) override;
    void GetMinMax(float& min, float& max) const override;
    void SetRolloffScale(float scale) override { rolloffScale_ = scale; }
    float GetRolloffScale() const override { return rolloffScale_; }
    void SetPosition(const krVertex& position, const krVertex& velocity) override;
    const krVertex& GetPosition() const override { return position_; }

    // The device's side.
    void SetFile(const krString& file) { file_ = file; }
    void SetStreamDecoder(std::unique_ptr<krSoundDecoder> decoder) { decoder_ = std::move(decoder); }
    void SetSample(XA2Sample* sample) { sample_.Set(sample); }
    XA2Sample* GetSample() const { return sample_.Get(); }
    // The volume applied, for temp sounds that belong to no group.
    void SetEffectiveVolume(float volume) { effectiveVolume_ = volume; }
    // Nothing unless the sound has a voice and 3D is on.
    void Update3D(const audio::Listener3D& listener);

    // The voice, null until the first Play and after Stop.
    audio::SourceVoice* GetSourceVoice() const;
    bool Is3D() const { return threeD_; }
    float GetFadeInRate() const { return fadeInRate_; }
    float GetFadeOutRate() const { return fadeOutRate_; }

private:
    static float FadeRate(float seconds) { return seconds > 0.0001f ? 1.0f / seconds : 0.0f; }

    // A voice for the sample, with volume, pitch and placement applied; false
    // when no voice can play it.
    bool MakeVoice();
    void ApplyVolume();
    void Place3D();
    void Place3D(const audio::Listener3D& listener);
    // Queues the sample from the start time, or starts the stream.
    void StartAudio();
    // The voice goes back to the device.
    void ReleaseVoice();

    XA2Audio& device_;
    std::unique_ptr<XA2Voice> voice_;
    krVertex position_ = krVertex::Zero;
    krVertex velocity_ = krVertex::Zero;
    float minDistance_ = 100.0f;
    float maxDistance_ = 1000.0f;
    float rolloffScale_ = 60.0f;
    int32_t loopCount_ = 0;
    float startTime_ = 0.0f;
    // Nothing advances the fade: it only scales what is applied.
    float fadeFactor_ = 1.0f;
    float fadeVelocity_ = 0.0f;
    float fadeInRate_ = 0.0f;
    float fadeOutRate_ = 0.0f;
    bool threeD_ = false;
    const bool streamed_;
    int32_t curveMode_ = 0;
    std::unique_ptr<krSoundDecoder> decoder_;
    krString file_;
    XA2SampleRef sample_;
    float effectiveVolume_ = 1.0f;
    float pitch_ = 1.0f;
};
