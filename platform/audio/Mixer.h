#pragma once
// The mixer: one output with a master volume, fed by any number of source
// voices, and pulled by the sink it owns.
//
// Threads and locks. Every call may come from any thread. The mixer's locks
// (the voice list's and each voice's) are leaves of the program's lock order:
// a caller may hold the audio device lock, but no leaf lock, while it calls in.
// The sink's thread mixes; it holds a voice's lock only while it mixes that
// voice and calls no callback under a lock. Buffer-end callbacks run on the
// mixing thread after the pass, or on the thread that flushes a voice.
// DestroyVoice waits until no mixing pass uses the voice any more and the
// ends it found are reported; called from inside a callback it returns at once,
// the voice's unreported ends are dropped and the voice goes after the pass.
#include "platform/audio/Sink.h"
#include "platform/audio/SourceVoice.h"
#include "platform/os/SpinLock.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace audio
{

class Mixer final : public MixSource
{
public:
    // Starts the sink on a new mixer; null when the sink's format is unusable.
    static std::unique_ptr<Mixer> Create(std::unique_ptr<Sink> sink);
    // Stops the sink first, then destroys the voices left without any callback.
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    const OutputFormat& Format() const { return format_; }

    // Any finite factor on the whole output; clipped output stays in [-1, 1].
    void SetMasterVolume(float volume);
    float GetMasterVolume() const;

    // A stopped voice, owned by the mixer until DestroyVoice; null when the
    // format is not playable or the maximum ratio is outside
    // [kMinFrequencyRatio, kMaxFrequencyRatio]. The callback may be null.
    SourceVoice* CreateSourceVoice(const WaveFormat& format, float maxFrequencyRatio,
                                   VoiceCallback* callback);
    // No callback of the voice runs after it returns. Null, and pointers that
    // are not voices of this mixer, are ignored.
    void DestroyVoice(SourceVoice* voice);

    // The sink's side.
    void Render(float* out, uint32_t frames) override;

private:
    struct Ended
    {
        SourceVoice* voice;
        void* context;
    };

    Mixer(std::unique_ptr<Sink> sink, const OutputFormat& format);
    void ApplyMasterVolume(float* out, uint32_t frames, float target);
    void ReportEnds();
    void ReleasePass();

    std::unique_ptr<Sink> sink_;
    const OutputFormat format_;
    std::atomic<float> masterVolume_{1.0f};

    os::SpinLock listLock_;
    std::vector<std::unique_ptr<SourceVoice>> voices_; // guarded by listLock_

    // Signalled after every pass, for DestroyVoice to wait on.
    std::mutex passMutex_;
    std::condition_variable passDone_;

    // Used by the mixing thread only.
    float appliedMasterVolume_ = 1.0f;
    MixScratch scratch_;
    std::vector<SourceVoice*> pass_;
    std::vector<Ended> ended_;
    std::vector<std::unique_ptr<SourceVoice>> destroyedInPass_;
};

} // namespace audio
