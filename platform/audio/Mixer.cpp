/*
 * Mixes the voices into each buffer the sink asks for and ties their destruction to the passes
 * that use them. Render copies the voice list into pass_ under the list lock, raising each voice's
 * passes_, and mixes the voices outside that lock. It then glides the master volume, runs
 * buffer-end callbacks with no lock held, drops the counts and wakes DestroyVoice. A destroyed
 * voice leaves the list at once but is freed only when no pass holds it; tReporting marks a call
 * from a callback, which must not wait.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace audio
{

namespace
{
// The mixer whose buffer ends the calling thread is reporting, if any.
thread_local const Mixer* tReporting = nullptr;
} // namespace

std::unique_ptr<Mixer> Mixer::Create(std::unique_ptr<Sink> sink)
{
    if (!sink || !IsUsableOutput(sink->Format())) return nullptr;
    const OutputFormat format = sink->Format();
    std::unique_ptr<Mixer> mixer(new Mixer(std::move(sink), format));
    mixer->sink_->Start(*mixer);
    return mixer;
}

Mixer::Mixer(std::unique_ptr<Sink> sink, const OutputFormat& format) : sink_(std::move(sink)), format_(format)
{
}

// sink_ is the first member, so it is destroyed last; stopping it here keeps Render from running
// while the voices and scratch memory are destroyed.
Mixer::~Mixer()
{
    sink_->Stop();
}

void Mixer::SetMasterVolume(float volume)
{
    if (std::isfinite(volume)) masterVolume_.store(volume, std::memory_order_relaxed);
}

float Mixer::GetMasterVolume() const
{
    return masterVolume_.load(std::memory_order_relaxed);
}

SourceVoice* Mixer::CreateSourceVoice(const WaveFormat& format, float maxFrequencyRatio,
                                      VoiceCallback* callback)
{
    if (!IsPlayableFormat(format)) return nullptr;
    // The negated test also rejects NaN.
    if (!(maxFrequencyRatio >= kMinFrequencyRatio && maxFrequencyRatio <= kMaxFrequencyRatio)) return nullptr;
    std::unique_ptr<SourceVoice> voice(new SourceVoice(format, maxFrequencyRatio, callback, format_));
    SourceVoice* result = voice.get();
    os::SpinLockGuard guard(listLock_);
    voices_.push_back(std::move(voice));
    return result;
}

void Mixer::DestroyVoice(SourceVoice* voice)
{
    if (!voice) return;
    std::unique_ptr<SourceVoice> owned;
    {
        os::SpinLockGuard guard(listLock_);
        const auto found =
            std::find_if(voices_.begin(), voices_.end(),
                         [voice](const std::unique_ptr<SourceVoice>& v) { return v.get() == voice; });
        if (found == voices_.end()) return;
        // Removal swaps in the last voice, so voices_ keeps no order.
        owned = std::move(*found);
        *found = std::move(voices_.back());
        voices_.pop_back();
    }
    // Set only while this thread runs ReportEnds of this mixer: waiting here would never end, as
    // the pass is released after the callbacks.
    if (tReporting == this)
    {
        // This thread runs the pass that may still hold the voice; the ends
        // it has not reported yet are dropped.
        voice->destroyedInReport_ = true;
        if (voice->passes_.load(std::memory_order_relaxed) > 0) destroyedInPass_.push_back(std::move(owned));
        return;
    }
    // Ends from passes that still hold the voice are reported before this returns.
    std::unique_lock<std::mutex> lock(passMutex_);
    // owned was declared before lock, so the voice is freed after the mutex is unlocked.
    passDone_.wait(lock, [voice] { return voice->passes_.load(std::memory_order_acquire) == 0; });
}

void Mixer::Render(float* out, uint32_t frames)
{
    std::fill(out, out + size_t(frames) * format_.channels, 0.0f);
    {
        os::SpinLockGuard guard(listLock_);
        pass_.clear();
        for (const std::unique_ptr<SourceVoice>& voice : voices_)
        {
            // Raised under the list lock, so DestroyVoice, which removes under the same lock, then
            // waits until this pass drops the count.
            voice->passes_.fetch_add(1, std::memory_order_relaxed);
            pass_.push_back(voice.get());
        }
    }
    // Nobody hears a mix the sink throws away or the master silences all
    // through: the voices only move on, and their buffers end as they would.
    const float master = masterVolume_.load(std::memory_order_relaxed);
    // A nonzero applied volume still needs a heard pass so it can glide down to a zero master.
    const bool heard = sink_->Heard() && (master != 0.0f || appliedMasterVolume_ != 0.0f);
    for (SourceVoice* voice : pass_)
    {
        EndedBuffers ended;
        ended.count = 0;
        voice->MixInto(out, frames, scratch_, ended, heard);
        for (uint32_t i = 0; i < ended.count; ++i)
            ended_.push_back({voice, ended.contexts[i]});
    }
    // Unheard, the applied volume jumps to the master, as no glide would be heard.
    if (heard)
        ApplyMasterVolume(out, frames, master);
    else if (frames > 0)
        appliedMasterVolume_ = master;
    ReportEnds();
    ReleasePass();
}

void Mixer::ApplyMasterVolume(float* out, uint32_t frames, float target)
{
    const float from = appliedMasterVolume_;
    const uint32_t channels = format_.channels;
    // Example: from 1 to 0 over 480 frames gives glide 480; frame 0 gets 1 - 1/480, frame 239 gets
    // 0.5, frame 479 gets 0. Longer calls glide over 512 frames, then hold.
    const uint32_t glide = from != target ? std::min(frames, MixScratch::kBlockFrames) : 0;
    for (uint32_t k = 0; k < frames; ++k)
    {
        const float gain = k + 1 < glide ? from + (target - from) * float(k + 1) / float(glide) : target;
        for (uint32_t c = 0; c < channels; ++c)
        {
            float& sample = out[size_t(k) * channels + c];
            sample = std::clamp(sample * gain, -1.0f, 1.0f);
        }
    }
    if (frames > 0) appliedMasterVolume_ = target;
}

void Mixer::ReportEnds()
{
    tReporting = this;
    for (const Ended& ended : ended_)
    {
        // A voice destroyed by an earlier callback of this report gets none of its later ends.
        if (ended.voice->callback_ && !ended.voice->destroyedInReport_)
            ended.voice->callback_->OnBufferEnd(ended.context);
    }
    tReporting = nullptr;
    ended_.clear();
}

void Mixer::ReleasePass()
{
    for (SourceVoice* voice : pass_)
        voice->passes_.fetch_sub(1, std::memory_order_release);
    pass_.clear();
    // Voices destroyed from callbacks are freed here, once this pass no longer uses them.
    destroyedInPass_.clear();
    {
        // Taken so that a DestroyVoice between its test and its wait is not missed.
        std::lock_guard<std::mutex> guard(passMutex_);
    }
    passDone_.notify_all();
}

} // namespace audio
