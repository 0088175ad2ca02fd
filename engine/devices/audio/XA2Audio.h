#pragma once
// The audio device on the mixer: one voice per playing sound, 3D sounds placed
// against the nearest listener, decoded samples shared by every sound of a
// file. Temp sounds are decoded and started by four idle-priority loader
// threads; a housekeeping thread destroys given-back voices and frees samples.
#include "engine/core/base/krEvent.h"
#include "engine/core/base/krThread.h"
#include "engine/devices/audio/XA2Housekeeping.h"
#include "engine/devices/audio/XA2Listeners.h"
#include "engine/devices/audio/XA2Sample.h"
#include "engine/devices/audio/krAudio.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Positioning.h"
#include "platform/os/Mutex.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class XA2Sound;

class XA2Audio final : public krAudio
{
public:
    using SinkOpener = std::function<std::unique_ptr<audio::Sink>()>;

    // openSink makes the output at Init; without one, the system's output, or
    // when that cannot open, a sink that mixes into nothing in real time.
    explicit XA2Audio(SinkOpener openSink = nullptr, double housekeepingSeconds = 0.5);
    // Waits for the loader jobs, then destroys the temp sounds and every voice.
    // The owners of sounds give them back before.
    ~XA2Audio() override;

    using krAudio::PlayTempSound;

    // Starts the threads and the output.
    void Init() override;
    void AddListener(krAudioListener* listener) override { listeners_.Add(listener); }
    void RemoveListener(krAudioListener* listener) override { listeners_.Remove(listener); }
    // Listeners, 3D updates of playing sounds, and at most one finished temp
    // sound retired.
    void Update(float dt) override;
    krSound* CreateSound(krSoundSource& source) override;
    void ReleaseSound(krSound* sound) override;
    // Dropped, decoder and all, when every loader thread is busy.
    void PlayTempSound(krSoundSource& source, const krVertex& position, float min, float max, float volume,
                       krSoundEvent* event) override;
    void PlayTempSound(krSoundSource& source, float volume, krSoundEvent* event) override;
    void ForgetEvent(krSoundEvent* event) override;
    void SetMasterVolume(float volume) override;
    // To standard output, for the printaudiostats command.
    void PrintStats() override;

    // For the sounds. The mixer and positioner are null without an output.
    audio::Mixer* GetMixer() const { return mixer_.get(); }
    const audio::Positioner* GetPositioner() const { return positioner_ ? &*positioner_ : nullptr; }
    const XA2Listeners& GetListeners() const { return listeners_; }
    XA2Housekeeping& GetHousekeeping() { return housekeeping_; }
    // Lists a sound made by Clone; main thread.
    XA2Sound* AddSound(std::unique_ptr<XA2Sound> sound);

    // The counts PrintStats prints.
    size_t TempSoundCount();
    size_t CachedSampleCount();
    size_t ReleasedVoiceCount() const { return housekeeping_.ReleasedVoices(); }

    static constexpr int kLoaderCount = 4;

private:
    // Tests reach the loader slots through it.
    friend struct XA2AudioProbe;

    struct CacheEntry
    {
        krString file;
        // A stream's ring: never shared.
        bool streamed;
        std::unique_ptr<XA2Sample> sample;
    };
    struct TempSound
    {
        std::unique_ptr<XA2Sound> sound;
        krSoundEvent* event;
    };
    struct LoaderSlot
    {
        XA2Audio* device = nullptr;
        // The request, written under the device lock before the wake.
        std::unique_ptr<XA2Sound> sound;
        std::unique_ptr<krSoundDecoder> decoder;
        krSoundEvent* event = nullptr;
        krEvent wake{true};
        std::atomic<bool> idle{false};
        std::atomic<bool> quit{false};
        krThread thread;
    };

    std::unique_ptr<audio::Sink> OpenOutput();
    // The sample of a non-streamed file, from the cache or decoded into it; a
    // streamed source always gets a ring of its own. Device lock held.
    XA2Sample* FindOrDecode(const krString& file, krSoundDecoder& decoder, bool streamed);
    // Removes the first sample nobody uses. Device lock held.
    void EvictOneUnusedSample();
    // Hands the sound and the decoder to an idle loader thread.
    void RequestTempSound(std::unique_ptr<XA2Sound> sound, krSoundSource& source, krSoundEvent* event);
    static int32_t LoaderEntry(krThread* self, void* user);
    void RunLoaderJob(LoaderSlot& slot);
    // Takes the first finished temp sound out of the list, after 3D updates of
    // the playing ones before it.
    std::optional<TempSound> TakeFinishedTempSound();

    const SinkOpener openSink_;
    bool inited_ = false;
    std::atomic<bool> loadersRunning_{true};

    // Destroyed after everything that can hand it voices or buffers.
    XA2Housekeeping housekeeping_;
    std::unique_ptr<audio::Mixer> mixer_;
    std::optional<audio::Positioner> positioner_;
    XA2Listeners listeners_;

    // Guards the cache, the temp sounds, the loader requests and the changes
    // of the sound list. Loader jobs hold it through a whole decode.
    os::Mutex lock_{os::LockRank::AudioDevice};
    std::vector<CacheEntry> cache_;
    std::vector<TempSound> tempSounds_;
    std::array<LoaderSlot, kLoaderCount> loaders_;
    // Managed sounds, not owned; main thread.
    std::vector<XA2Sound*> sounds_;
};
