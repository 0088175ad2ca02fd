#pragma once
// One playing input of the mixer: a queue of PCM buffers read in order,
// resampled to the output rate and added to the output through a gain matrix.
// Every call is safe from any thread; changes are heard from the next mixing
// pass on, volume and matrix changes gliding over its first block
// (MixScratch::kBlockFrames) so that they never click. Voices are made and destroyed by their Mixer (Mixer.h
// has the thread and lock rules).
#include "platform/audio/AudioFormat.h"
#include "platform/audio/MixKernels.h"
#include "platform/audio/VoiceBuffer.h"
#include "platform/audio/VoiceQueue.h"
#include "platform/os/SpinLock.h"

#include <atomic>
#include <cstdint>

namespace audio
{

constexpr float kMinFrequencyRatio = 1.0f / 1024.0f;
constexpr float kMaxFrequencyRatio = 1024.0f;

struct VoiceState
{
    void* currentContext = nullptr; // of the buffer being read, null when none
    uint32_t buffersQueued = 0;     // including the one being read
    uint64_t samplesPlayed = 0;     // frames read since the voice was made
};

// Told when a buffer has been played (or flushed). Runs on the mixing thread,
// or on the thread that calls Flush, while the layer holds no lock; it may call
// the layer. It must not take a lock that a thread holds while it destroys a
// voice of the same mixer, because destruction waits for running callbacks.
class VoiceCallback
{
public:
    virtual void OnBufferEnd(void* context) = 0;

protected:
    ~VoiceCallback() = default;
};

class SourceVoice
{
public:
    SourceVoice(const SourceVoice&) = delete;
    SourceVoice& operator=(const SourceVoice&) = delete;

    // A new voice is stopped. Start resumes where Stop left it: the queue and
    // the position in the current buffer are kept.
    void Start();
    void Stop();

    // False when the buffer does not fit the format or the queue holds
    // kMaxQueuedBuffers already.
    bool Submit(const VoiceBuffer& buffer);

    // Takes queued buffers out: all of them from a stopped voice (which then
    // starts afresh with the next buffer), all but the one being read from a
    // playing voice. Their ends are reported, in order and on this thread,
    // before it returns.
    void Flush();

    VoiceState GetState() const;

    // A factor on every sample; false, with nothing changed, when not finite.
    bool SetVolume(float volume);
    float GetVolume() const;

    // Speed of play: 2 is an octave up. Kept within [kMinFrequencyRatio, the
    // maximum the voice was made with].
    void SetFrequencyRatio(float ratio);
    float GetFrequencyRatio() const;

    // matrix[d * sourceChannels + s] is the gain from source channel s to output
    // channel d. False when the counts are not the voice's and the output's, or
    // a gain is not finite. Until the first call: identity when the counts
    // agree; a mono voice plays at full gain on the first two outputs (front
    // left and right of every usual speaker set); a stereo voice on a mono
    // output at half gain each; otherwise channel i to output i.
    bool SetOutputMatrix(uint32_t sourceChannels, uint32_t outputChannels, const float* matrix);

    const WaveFormat& Format() const { return format_; }
    float MaxFrequencyRatio() const { return maxRatio_; }

private:
    friend class Mixer;

    SourceVoice(const WaveFormat& format, float maxFrequencyRatio, VoiceCallback* callback,
                const OutputFormat& output);

    // Mixer side: adds this pass's frames to the interleaved output and notes
    // the buffers that ended. Unheard, the voice moves on exactly as far and
    // adds nothing.
    void MixInto(float* out, uint32_t frames, MixScratch& scratch, EndedBuffers& ended, bool heard);
    // One block of at most MixScratch::kBlockFrames; false once the sound has
    // played out (and the next buffer starts afresh). Lock held.
    bool MixBlock(float* out, uint32_t count, const GainMatrix& target, MixScratch& scratch,
                  EndedBuffers& ended, bool heard);
    void Prime(MixScratch& scratch, EndedBuffers& ended); // lock held
    void Unprime();                                       // lock held
    void TargetGains(GainMatrix& gains) const;            // lock held
    void ReportEnds(const EndedBuffers& ended) const;

    const WaveFormat format_;
    const float maxRatio_;
    VoiceCallback* const callback_;
    const uint32_t outputChannels_;
    const uint32_t outputRate_;

    mutable os::SpinLock lock_;
    // Guarded by lock_:
    VoiceQueue queue_;
    bool started_ = false;
    float volume_ = 1;
    float ratio_ = 1;
    uint64_t step_ = 0; // source frames per output frame, fixed point
    GainMatrix matrix_{};
    uint64_t samplesPlayed_ = 0;
    // Resampling state: the two frames around the position, the fraction
    // between them, and whether they hold data yet.
    std::array<float, kMaxChannels> before_{};
    std::array<float, kMaxChannels> after_{};
    uint32_t fraction_ = 0;
    bool primed_ = false;
    GainMatrix applied_{}; // gains of the last mixed frame

    // Mixer's bookkeeping.
    std::atomic<int> passes_{0};     // mixing passes that hold this voice
    bool destroyedInReport_ = false; // by a callback; mixing thread only
};

} // namespace audio
