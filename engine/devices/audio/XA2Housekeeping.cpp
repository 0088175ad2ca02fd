#include "engine/devices/audio/XA2Housekeeping.h"

#include "engine/devices/audio/XA2Voice.h"

namespace
{
// A released voice is stopped and flushed, so its buffers end at once; the wait
// only covers a mixing pass still holding one. A stalled output must not hold
// shutdown, so after this long the voice is destroyed anyway.
constexpr double kVoiceWaitLimit = 1.0;
constexpr double kVoiceWaitStep = 0.05;
constexpr float kPriority = 0.33f;
} // namespace

XA2Housekeeping::XA2Housekeeping(double intervalSeconds) : interval_(intervalSeconds) {}

XA2Housekeeping::~XA2Housekeeping()
{
    Stop();
}

void XA2Housekeeping::Start(audio::Mixer* mixer)
{
    if (thread_.IsStarted()) return;
    mixer_ = mixer;
    running_.store(true, std::memory_order_release);
    thread_.Start(&XA2Housekeeping::Entry, this, kPriority);
}

void XA2Housekeeping::Stop()
{
    running_.store(false, std::memory_order_release);
    wake_.Set();
    thread_.Join();
    Pass();
    // The mixer may go from now on; voices still to come go with it.
    mixer_ = nullptr;
}

int32_t XA2Housekeeping::Entry(krThread*, void* user)
{
    XA2Housekeeping& self = *static_cast<XA2Housekeeping*>(user);
    while (self.running_.load(std::memory_order_acquire))
    {
        self.wake_.WaitFor(self.interval_);
        self.Pass();
    }
    return 0;
}

void XA2Housekeeping::ReleaseVoice(std::unique_ptr<XA2Voice> voice)
{
    if (!voice) return;
    // Flushing reports buffer ends, which must not run under a leaf lock.
    if (voice->source) voice->source->Flush();
    pending_.fetch_add(1, std::memory_order_relaxed);
    os::SpinLockGuard guard(voicesLock_);
    released_.push_back(std::move(voice));
}

void XA2Housekeeping::DeferFree(std::vector<uint8_t> buffer)
{
    os::SpinLockGuard guard(buffersLock_);
    deferred_.push_back(std::move(buffer));
}

size_t XA2Housekeeping::ReleasedVoices() const
{
    return pending_.load(std::memory_order_acquire);
}

void XA2Housekeeping::Pass()
{
    std::vector<std::unique_ptr<XA2Voice>> voices;
    {
        os::SpinLockGuard guard(voicesLock_);
        voices.swap(released_);
    }
    for (const std::unique_ptr<XA2Voice>& voice : voices)
        Destroy(*voice);
    // The records go only now: they hold their samples until their voices are gone.
    const size_t destroyed = voices.size();
    voices.clear();
    pending_.fetch_sub(destroyed, std::memory_order_release);

    std::vector<std::vector<uint8_t>> buffers;
    {
        os::SpinLockGuard guard(buffersLock_);
        buffers.swap(deferred_);
    }
}

void XA2Housekeeping::Destroy(XA2Voice& voice)
{
    if (!mixer_)
    {
        voice.source = nullptr;
        return;
    }
    double waited = 0;
    while (voice.source->GetState().buffersQueued > 0 && waited < kVoiceWaitLimit)
    {
        voice.event.WaitFor(kVoiceWaitStep);
        waited += kVoiceWaitStep;
    }
    mixer_->DestroyVoice(voice.source);
    voice.source = nullptr;
}
