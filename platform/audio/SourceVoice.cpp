/*
 * Plays one voice's buffer queue: resamples it by fixed-point linear interpolation and adds it to
 * the output through its gain matrix times volume. The setters and MixInto all take lock_. Two
 * source frames are carried between blocks in before_ and after_, so each block's interpolation
 * starts between them; Prime fills them when playback begins, Unprime clears them once the sound
 * has played out or a stopped voice is flushed.
 */
#include "platform/audio/SourceVoice.h"

#include <algorithm>
#include <cmath>

namespace audio
{

namespace
{

// Reads stay within the scratch planes whatever the rates and ratio.
constexpr double kMaxStep = 1024.0;

// Source frames per output frame in 32.32 fixed point: ratio 1 from 44100 Hz to 48000 Hz gives
// 0.91875, about 3,946,001,203. The cap leaves room for at least three output frames per block
// within the read planes; the floor keeps the position moving.
uint64_t StepFor(float ratio, uint32_t sourceRate, uint32_t outputRate)
{
    const double step = std::min(double(ratio) * sourceRate / outputRate, kMaxStep);
    return std::max<uint64_t>(1, uint64_t(std::llround(step * double(kPositionOne))));
}

} // namespace

SourceVoice::SourceVoice(const WaveFormat& format, float maxFrequencyRatio, VoiceCallback* callback,
                         const OutputFormat& output)
    : format_(format), maxRatio_(maxFrequencyRatio), callback_(callback), outputChannels_(output.channels),
      outputRate_(output.sampleRate), queue_(format),
      step_(StepFor(1.0f, format.samplesPerSecond, output.sampleRate))
{
    // Equal counts, or more than two source channels, map channel c to output c; mono feeds the
    // first two outputs at full gain; stereo sums into mono at half each, and into more than two
    // outputs feeds the first two.
    const uint32_t sources = format.channels;
    if (sources == outputChannels_ || sources > 2)
    {
        for (uint32_t c = 0; c < std::min(sources, outputChannels_); ++c)
            matrix_[c][c] = 1;
    }
    else if (sources == 1)
    {
        for (uint32_t d = 0; d < std::min<uint32_t>(outputChannels_, 2); ++d)
            matrix_[0][d] = 1;
    }
    else if (outputChannels_ == 1)
    {
        matrix_[0][0] = matrix_[1][0] = 0.5f;
    }
    else
    {
        matrix_[0][0] = matrix_[1][1] = 1;
    }
}

void SourceVoice::Start()
{
    os::SpinLockGuard guard(lock_);
    started_ = true;
}

// Only the flag changes: a stopped voice keeps its carried frames and position.
void SourceVoice::Stop()
{
    os::SpinLockGuard guard(lock_);
    started_ = false;
}

bool SourceVoice::Submit(const VoiceBuffer& buffer)
{
    os::SpinLockGuard guard(lock_);
    return queue_.Push(buffer);
}

void SourceVoice::Flush()
{
    EndedBuffers removed;
    {
        os::SpinLockGuard guard(lock_);
        queue_.Remove(started_, removed);
        // Only a stopped voice forgets its carried frames; the ends are reported after the lock is
        // released.
        if (!started_) Unprime();
    }
    ReportEnds(removed);
}

void SourceVoice::ReportEnds(const EndedBuffers& ended) const
{
    if (!callback_) return;
    for (uint32_t i = 0; i < ended.count; ++i)
        callback_->OnBufferEnd(ended.contexts[i]);
}

VoiceState SourceVoice::GetState() const
{
    os::SpinLockGuard guard(lock_);
    return {queue_.CurrentContext(), queue_.Count(), samplesPlayed_};
}

bool SourceVoice::SetVolume(float volume)
{
    if (!std::isfinite(volume)) return false;
    os::SpinLockGuard guard(lock_);
    volume_ = std::clamp(volume, -kMaxVoiceVolume, kMaxVoiceVolume);
    return true;
}

float SourceVoice::GetVolume() const
{
    os::SpinLockGuard guard(lock_);
    return volume_;
}

void SourceVoice::SetFrequencyRatio(float ratio)
{
    if (std::isnan(ratio)) return;
    ratio = std::clamp(ratio, kMinFrequencyRatio, maxRatio_);
    const uint64_t step = StepFor(ratio, format_.samplesPerSecond, outputRate_);
    os::SpinLockGuard guard(lock_);
    ratio_ = ratio;
    step_ = step;
}

float SourceVoice::GetFrequencyRatio() const
{
    os::SpinLockGuard guard(lock_);
    return ratio_;
}

bool SourceVoice::SetOutputMatrix(uint32_t sourceChannels, uint32_t outputChannels, const float* matrix)
{
    if (sourceChannels != format_.channels || outputChannels != outputChannels_ || !matrix) return false;
    GainMatrix gains{};
    for (uint32_t d = 0; d < outputChannels; ++d)
    {
        for (uint32_t s = 0; s < sourceChannels; ++s)
        {
            // The input has one row per output channel and is stored transposed: stereo to stereo
            // {a, b, c, d} gives gains[0][0] = a, gains[1][0] = b, gains[0][1] = c. One non-finite
            // gain refuses the whole matrix.
            const float gain = matrix[d * sourceChannels + s];
            if (!std::isfinite(gain)) return false;
            gains[s][d] = gain;
        }
    }
    os::SpinLockGuard guard(lock_);
    matrix_ = gains;
    return true;
}

void SourceVoice::TargetGains(GainMatrix& gains) const
{
    for (uint32_t d = 0; d < outputChannels_; ++d)
        for (uint32_t s = 0; s < format_.channels; ++s)
            gains[s][d] = matrix_[s][d] * volume_;
}

void SourceVoice::Unprime()
{
    before_.fill(0);
    after_.fill(0);
    fraction_ = 0;
    primed_ = false;
}

void SourceVoice::Prime(MixScratch& scratch, EndedBuffers& ended)
{
    const uint32_t channels = format_.channels;
    float* planes[kMaxChannels] = {};
    for (uint32_t c = 0; c < channels; ++c)
        planes[c] = scratch.ReadPlane(c);
    // A queue shorter than two frames leaves zeros in the carried frames.
    const uint32_t read = queue_.Read(planes, 0, 2, ended);
    for (uint32_t c = 0; c < channels; ++c)
    {
        before_[c] = read > 0 ? planes[c][0] : 0.0f;
        after_[c] = read > 1 ? planes[c][1] : 0.0f;
    }
    samplesPlayed_ += read;
    fraction_ = 0;
    primed_ = true;
    // A sound starts at its gains; only later changes glide.
    TargetGains(applied_);
}

void SourceVoice::MixInto(float* out, uint32_t frames, MixScratch& scratch, EndedBuffers& ended, bool heard)
{
    os::SpinLockGuard guard(lock_);
    if (!started_) return;
    if (!primed_)
    {
        if (queue_.IsEmpty()) return;
        Prime(scratch, ended);
    }
    GainMatrix target{};
    TargetGains(target);
    const uint64_t readRoom = uint64_t(MixScratch::kReadFrames) << kPositionBits;
    for (uint32_t done = 0; done < frames;)
    {
        // Limited so that fraction_ + count * step_ stays within readRoom, so at most kReadFrames
        // new frames are read per block.
        const uint32_t count = uint32_t(
            std::min<uint64_t>({frames - done, MixScratch::kBlockFrames, (readRoom - fraction_) / step_}));
        const bool playing =
            MixBlock(out + size_t(done) * outputChannels_, count, target, scratch, ended, heard);
        // After the first block the gains hold at target, so a change glides over one block, heard
        // or not.
        applied_ = target;
        done += count;
        if (!playing)
        {
            Unprime();
            return;
        }
    }
}

bool SourceVoice::MixBlock(float* out, uint32_t count, const GainMatrix& target, MixScratch& scratch,
                           EndedBuffers& ended, bool heard)
{
    const uint32_t channels = format_.channels;
    float* planes[kMaxChannels] = {};
    const float* resampled[kMaxChannels] = {};
    for (uint32_t c = 0; c < channels; ++c)
    {
        planes[c] = scratch.ReadPlane(c);
        resampled[c] = scratch.ResampledPlane(c);
        planes[c][0] = before_[c];
        planes[c][1] = after_[c];
    }
    // wanted is the whole frames the position advances; interpolation reads planes up to wanted +
    // 1. Example: fraction 0, step 1.0, count 512 reads 512 frames into planes 2 to 513 and
    // carries planes 512 and 513.
    const uint64_t end = fraction_ + count * step_;
    const uint32_t wanted = uint32_t(end >> kPositionBits);
    // Unheard, only the two frames carried into the next block are converted.
    const uint32_t skipped = heard || wanted <= 2 ? 0 : queue_.Skip(wanted - 2, ended);
    // Planes passed over by Skip stay stale, but nothing is interpolated when unheard.
    const uint32_t read = skipped + queue_.Read(planes, 2 + skipped, wanted - skipped, ended);
    for (uint32_t c = 0; c < channels; ++c)
    {
        std::fill(planes[c] + 2 + read, planes[c] + 2 + wanted, 0.0f);
        before_[c] = planes[c][wanted];
        after_[c] = planes[c][wanted + 1];
    }

    // Silent voices still move on, but add nothing.
    if (heard && (applied_ != target || target != GainMatrix{}))
    {
        if (channels == 1)
        {
            AddInterpolated(planes[0], fraction_, step_, count, applied_[0].data(), target[0].data(), out,
                            outputChannels_);
        }
        else
        {
            for (uint32_t c = 0; c < channels; ++c)
                Interpolate(planes[c], fraction_, step_, count, scratch.ResampledPlane(c));
            AddThroughGains(resampled, channels, applied_, target, out, outputChannels_, count);
        }
    }
    // Keeps only the fraction; the whole frames were consumed through wanted.
    fraction_ = uint32_t(end);
    samplesPlayed_ += read;

    // Both carried frames lie past the last frame read: the sound has played out.
    return !(queue_.IsEmpty() && wanted >= 2 + read);
}

} // namespace audio
