/*
 * Runs the audio device on the mixer: Init starts four loader threads and the output, and each
 * Update moves playing 3D sounds to the nearest listener and retires at most one finished temp
 * sound. A temp sound request is handed, under the device lock, to an idle loader slot. That
 * slot's thread reuses or decodes the cached sample, starts the sound and appends it to the temp
 * list. Update later takes the sound out, tells its event and evicts one unused sample. The
 * destructor stops the loaders first, then housekeeping, then drops the mixer and the cache.
 */
#include "engine/devices/audio/XA2Audio.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/audio/XA2Sound.h"
#include "platform/audio/NullSink.h"
#include "platform/audio/SdlSink.h"
#include "platform/os/Terminal.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace
{
constexpr float kLoaderPriority = 0.0f;
} // namespace

// Each slot keeps a back-pointer because LoaderEntry receives only the slot as its user data.
XA2Audio::XA2Audio(SinkOpener openSink, double housekeepingSeconds)
    : openSink_(std::move(openSink)), housekeeping_(housekeepingSeconds)
{
    for (LoaderSlot& slot : loaders_)
        slot.device = this;
}

XA2Audio::~XA2Audio()
{
    // Cleared first, so a thread that finishes its job and loops round leaves instead of waiting
    // again.
    loadersRunning_.store(false, std::memory_order_release);
    for (LoaderSlot& slot : loaders_)
    {
        slot.quit.store(true, std::memory_order_release);
        // Set after quit, so the woken thread sees the flag and returns; Join then waits out a job
        // in progress.
        slot.wake.Set();
        slot.thread.Join();
        // A request the thread never ran is destroyed here.
        slot.sound.reset();
        slot.decoder.reset();
    }
    // No event hears of these.
    tempSounds_.clear();
    housekeeping_.Stop();
    mixer_.reset();
    cache_.clear();
}

std::unique_ptr<audio::Sink> XA2Audio::OpenOutput()
{
    // A given opener is used as is; if it returns null, Init runs with no mixer.
    if (openSink_) return openSink_();
    std::string error;
    if (std::unique_ptr<audio::Sink> sink = audio::OpenSdlSink(error)) return sink;
    krConsoleHub::Printf("XA2Audio: no sound output (%s), mixing into nothing", error);
    return std::make_unique<audio::NullSink>();
}

void XA2Audio::Init()
{
    // A second call does nothing, so the threads start only once.
    if (inited_) return;
    inited_ = true;
    for (LoaderSlot& slot : loaders_)
        slot.thread.Start(&XA2Audio::LoaderEntry, &slot, kLoaderPriority);

    std::unique_ptr<audio::Sink> sink = OpenOutput();
    mixer_ = sink ? audio::Mixer::Create(std::move(sink)) : nullptr;
    // Started even with a null mixer: released voices are then dropped without a mixer call.
    housekeeping_.Start(mixer_.get());
    if (!mixer_)
    {
        krConsoleHub::Printf("XA2Audio: Failed initing XAudio2");
        return;
    }
    krConsoleHub::Printf("XA2Audio: XAudio2 inited");
    const audio::OutputFormat& format = mixer_->Format();
    // Only with an output, so GetPositioner stays null otherwise.
    positioner_.emplace(format.channels, format.channelMask);
}

void XA2Audio::Update(float)
{
    listeners_.Update();
    audio::Listener3D listener;
    // A sound with no listener found keeps its last 3D state.
    for (XA2Sound* sound : sounds_)
        if (sound->IsPlaying() && listeners_.FindNearest(sound->GetPosition(), listener))
            sound->Update3D(listener);

    std::optional<TempSound> finished = TakeFinishedTempSound();
    if (!finished) return;
    // Outside the lock: the event may play the next temp sound.
    if (finished->event)
    {
        finished->event->OnFinished();
        // The event no longer points at the sound destroyed next.
        finished->event->sound = nullptr;
    }
    finished->sound.reset();
    // At most one sample is evicted per retired temp sound.
    std::lock_guard guard(lock_);
    EvictOneUnusedSample();
}

std::optional<XA2Audio::TempSound> XA2Audio::TakeFinishedTempSound()
{
    std::lock_guard guard(lock_);
    audio::Listener3D listener;
    // Playing temp sounds before the first finished one are updated here, under the lock; the rest
    // wait for a later Update.
    for (auto it = tempSounds_.begin(); it != tempSounds_.end(); ++it)
    {
        XA2Sound& sound = *it->sound;
        if (!sound.IsPlaying())
        {
            // Moved out before the erase; the return ends the loop, so the invalidated iterator is
            // never used.
            TempSound finished = std::move(*it);
            tempSounds_.erase(it);
            return finished;
        }
        if (listeners_.FindNearest(sound.GetPosition(), listener)) sound.Update3D(listener);
    }
    return std::nullopt;
}

XA2Sample* XA2Audio::FindOrDecode(const krString& file, krSoundDecoder& decoder, bool streamed)
{
    // Streamed sources skip the lookup, and streamed entries never match, so each stream decodes
    // into a new entry.
    if (!streamed)
        for (const CacheEntry& entry : cache_)
            if (!entry.streamed && entry.file.Equals(file)) return entry.sample.get();
    // The decoder is opened only on a cache miss.
    decoder.Open();
    cache_.push_back({file, streamed, DecodeSample(housekeeping_, decoder, streamed)});
    return cache_.back().sample.get();
}

void XA2Audio::EvictOneUnusedSample()
{
    const auto unused = std::find_if(cache_.begin(), cache_.end(),
                                     [](const CacheEntry& entry) { return entry.sample->References() == 0; });
    if (unused != cache_.end()) cache_.erase(unused);
}

krSound* XA2Audio::CreateSound(krSoundSource& source)
{
    auto sound = std::make_unique<XA2Sound>(*this, source.streamed);
    XA2Sound* made = sound.get();
    {
        std::lock_guard guard(lock_);
        // Without a decoder the sound gets its file but no sample.
        if (source.decoder) made->SetSample(FindOrDecode(source.file, *source.decoder, source.streamed));
        made->SetFile(source.file);
        // Only a streamed sound takes the decoder; otherwise the source keeps it.
        if (source.streamed) made->SetStreamDecoder(std::move(source.decoder));
        // The list holds the raw pointer; ReleaseSound deletes it.
        sounds_.push_back(sound.release());
    }
    if (source.spatial) made->Enable3D(source.curveMode);
    return made;
}

XA2Sound* XA2Audio::AddSound(std::unique_ptr<XA2Sound> sound)
{
    sounds_.push_back(sound.get());
    return sound.release();
}

void XA2Audio::ReleaseSound(krSound* sound)
{
    std::lock_guard guard(lock_);
    // An unlisted sound is still paused and deleted; a null one only triggers the eviction.
    const auto listed = std::find(sounds_.begin(), sounds_.end(), sound);
    if (listed != sounds_.end()) sounds_.erase(listed);
    if (sound)
    {
        sound->Pause();
        delete sound;
    }
    EvictOneUnusedSample();
}

void XA2Audio::PlayTempSound(krSoundSource& source, const krVertex& position, float min, float max,
                             float volume, krSoundEvent* event)
{
    auto sound = std::make_unique<XA2Sound>(*this, false);
    sound->SetEffectiveVolume(volume);
    sound->Enable3D(source.curveMode);
    sound->SetPosition(position, krVertex::Zero);
    sound->SetMinMax(min, max);
    RequestTempSound(std::move(sound), source, event);
}

void XA2Audio::PlayTempSound(krSoundSource& source, float volume, krSoundEvent* event)
{
    auto sound = std::make_unique<XA2Sound>(*this, false);
    sound->SetEffectiveVolume(volume);
    RequestTempSound(std::move(sound), source, event);
}

void XA2Audio::RequestTempSound(std::unique_ptr<XA2Sound> sound, krSoundSource& source, krSoundEvent* event)
{
    std::lock_guard guard(lock_);
    const auto idle =
        std::find_if(loaders_.begin(), loaders_.end(),
                     [](const LoaderSlot& slot) { return slot.idle.load(std::memory_order_acquire); });
    // With no idle loader or no decoder, the sound is destroyed on return and the event is left
    // untouched.
    if (idle == loaders_.end() || !source.decoder)
    {
        // Dropped: the decoder goes with the source.
        source.decoder.reset();
        return;
    }
    // Pointed at the sound before the hand-off, so ForgetEvent can clear it at any stage.
    if (event) event->sound = sound.get();
    idle->sound = std::move(sound);
    idle->decoder = std::move(source.decoder);
    idle->event = event;
    // Cleared under the lock before the wake, so a following request skips this slot even before
    // its thread runs.
    idle->idle.store(false, std::memory_order_release);
    idle->wake.Set();
}

void XA2Audio::ForgetEvent(krSoundEvent* event)
{
    if (!event) return;
    std::lock_guard guard(lock_);
    // Every reference the device holds, in pending requests and in temp sounds, is cleared, so no
    // later Update calls the event.
    for (LoaderSlot& slot : loaders_)
        if (slot.event == event) slot.event = nullptr;
    for (TempSound& temp : tempSounds_)
        if (temp.event == event) temp.event = nullptr;
    event->sound = nullptr;
}

int32_t XA2Audio::LoaderEntry(krThread*, void* user)
{
    LoaderSlot& slot = *static_cast<LoaderSlot*>(user);
    XA2Audio& device = *slot.device;
    while (device.loadersRunning_.load(std::memory_order_acquire))
    {
        // Marked idle before each wait, so the slot takes a request only while its thread is
        // between jobs.
        slot.idle.store(true, std::memory_order_release);
        slot.wake.Wait();
        // Checked after every wake, so the destructor's wake ends the thread instead of running a
        // job.
        if (slot.quit.load(std::memory_order_acquire)) return 0;
        device.RunLoaderJob(slot);
    }
    return 0;
}

void XA2Audio::RunLoaderJob(LoaderSlot& slot)
{
    std::lock_guard guard(lock_);
    // A wake without a request does nothing.
    if (!slot.sound || !slot.decoder) return;
    // Temp sounds always go through the shared cache as non-streamed. The whole decode runs under
    // the lock.
    XA2Sample* sample = FindOrDecode(slot.decoder->GetFile(), *slot.decoder, false);
    slot.decoder.reset();
    slot.sound->SetSample(sample);
    slot.sound->Play(0);
    tempSounds_.push_back({std::move(slot.sound), slot.event});
    // Cleared so the event is not referenced from the slot after moving to the temp list.
    slot.event = nullptr;
}

void XA2Audio::SetMasterVolume(float volume)
{
    // Does nothing without an output.
    if (mixer_) mixer_->SetMasterVolume(volume);
}

size_t XA2Audio::TempSoundCount()
{
    std::lock_guard guard(lock_);
    return tempSounds_.size();
}

size_t XA2Audio::CachedSampleCount()
{
    std::lock_guard guard(lock_);
    return cache_.size();
}

void XA2Audio::PrintStats()
{
    // Standard output, not the engine console.
    const os::TerminalEnds standard;
    // Each count takes the lock on its own, so the two figures need not come from the same moment.
    os::WriteAll(standard.output, "XA2Audio\nNum TempSounds: " + std::to_string(TempSoundCount()) +
                                      "\nNum LoadedSamples: " + std::to_string(CachedSampleCount()) +
                                      "\nNum ReleasedVoices: " + std::to_string(ReleasedVoiceCount()) + "\n");
}
