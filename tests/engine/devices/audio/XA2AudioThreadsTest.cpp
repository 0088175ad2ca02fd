/*
 * Tests the audio device's threaded parts: temporary sounds opened on loader threads and retired
 * by later updates, the sample cache keyed by file name, streamed voices fed by their own thread,
 * and teardown that waits for a running loader job but not for an output that never mixes.
 * XA2AudioProbe reaches the device's loader slots to mark them busy or count the idle ones.
 * SpyDecoder counts opens and deletions and can hold its Open on an event, so a test can catch a
 * loader in the middle of a job. Most tests build the device on OutputRig and pump its recording
 * sink to make playback advance.
 */
#include "engine/devices/audio/XA2Voice.h"
#include "platform/audio/NullSink.h"
#include "tests/engine/devices/audio/XA2TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

// Reaches the loader slots.
struct XA2AudioProbe
{
    // Clears every slot's idle flag, so a temp-sound request made next finds no free loader, as
    // the drop test needs.
    static void MarkLoadersBusy(XA2Audio& device)
    {
        for (XA2Audio::LoaderSlot& slot : device.loaders_)
            slot.idle.store(false);
    }
    // AllLoadersIdle compares this count with kLoaderCount.
    static int IdleLoaders(XA2Audio& device)
    {
        int idle = 0;
        for (XA2Audio::LoaderSlot& slot : device.loaders_)
            idle += slot.idle.load() ? 1 : 0;
        return idle;
    }
};

namespace
{

// A decoder of a constant level that counts what is done to it, and can hold
// its Open until the test lets it go.
class SpyDecoder : public krSoundDecoder
{
public:
    SpyDecoder(const char16_t* file, uint32_t frames) : krSoundDecoder(krString(file))
    {
        // The second argument is frames * 2 because a mono 16-bit frame is two bytes; 480 frames
        // give 960 bytes, 10 ms at 48000 Hz.
        SetFormat(audio::PcmFormat(1, 48000, 16), frames * 2);
    }
    ~SpyDecoder() override
    {
        if (deleted) deleted->fetch_add(1);
    }
    void Open() override
    {
        // Signals entered once a loader has reached this job, then blocks on gate if one is set;
        // the destruction test holds a loader busy this way.
        if (opened) opened->fetch_add(1);
        if (entered) entered->Set();
        if (gate) gate->Wait();
    }
    int32_t Read(uint8_t* buffer, int32_t n) override
    {
        // Every byte is 0x40, so each 16-bit sample reads 0x4040 and the sound is one constant
        // level; it never reports an end, as it returns n each time.
        std::memset(buffer, 0x40, size_t(n));
        return n;
    }
    void SeekTime(float) override {}
    float GetTime() const override { return 0.0f; }
    float GetLength() const override { return 0.0f; }

    // Optional and owned by the test, which must keep them alive as long as the decoder; the null
    // ones are skipped.
    std::atomic<int>* deleted = nullptr;
    std::atomic<int>* opened = nullptr;
    os::Event* entered = nullptr;
    os::Event* gate = nullptr;
};

krSoundSource SourceOf(std::unique_ptr<krSoundDecoder> decoder)
{
    krSoundSource source;
    // The file name is read before the move, because the decoder pointer is empty after it.
    source.file = decoder->GetFile();
    source.decoder = std::move(decoder);
    source.streamed = true;
    return source;
}

void PlayTemp(XA2Audio& device, std::unique_ptr<SpyDecoder> decoder, krSoundEvent* event)
{
    krSoundSource source = SourceOf(std::move(decoder));
    // The 0.25 scales the level: two such sounds sum to 2 * 0.25 * 0x4040 / 32768 in the first
    // test.
    device.PlayTempSound(source, 0.25f, event);
}

bool AllLoadersIdle(XA2Audio& device)
{
    // False if WaitUntil gives up before every slot reports idle.
    return WaitUntil([&] { return XA2AudioProbe::IdleLoaders(device) == XA2Audio::kLoaderCount; });
}

TEST(XA2AudioThreads, TempSoundsStartOnLoadersAndRetireOnePerUpdateAfterTheirEvents)
{
    OutputRig rig;
    ASSERT_TRUE(AllLoadersIdle(rig.device));
    std::atomic<int> opened{0}, deleted{0};
    CountingEvent first, second;
    for (CountingEvent* event : {&first, &second})
    {
        auto decoder = std::make_unique<SpyDecoder>(u"Audio\\Click.wav", 480);
        decoder->opened = &opened;
        decoder->deleted = &deleted;
        PlayTemp(rig.device, std::move(decoder), event);
        EXPECT_NE(event->sound, nullptr) << "the event knows its sound at once";
    }
    ASSERT_TRUE(WaitUntil([&] { return rig.device.TempSoundCount() == 2; }));
    // Both requests name Click.wav, so the second finds the sample the first loaded and never
    // opens its own decoder; both decoders are still deleted.
    EXPECT_EQ(opened.load(), 1) << "the second found the first's sample";
    EXPECT_EQ(deleted.load(), 2);
    EXPECT_EQ(rig.device.CachedSampleCount(), 1u);
    // Each sound gives 0.25 * 16448 / 32768, about 0.1255, so the pair sums to about 0.251.
    EXPECT_NEAR(rig.PumpLast(256), 2 * 0.25f * 0x4040 / 32768.0f, 1e-3) << "both play";

    rig.device.Update(0.0f);
    EXPECT_EQ(first.finished + second.finished, 0) << "still playing";
    // 512 frames play out each 480-frame sound, so the next Update has something to retire.
    rig.sink->Pump(512);
    // In the order the loaders started them, one per update.
    rig.device.Update(0.0f);
    EXPECT_EQ(first.finished + second.finished, 1);
    // Which event retires first depends on which loader started first, so the test takes whichever
    // has finished.
    CountingEvent& retired = first.finished ? first : second;
    EXPECT_NE(retired.soundWhenFinished, nullptr);
    // OnFinished still saw the sound, and the event's pointer is cleared only afterwards.
    EXPECT_EQ(retired.sound, nullptr);
    EXPECT_EQ(rig.device.CachedSampleCount(), 1u) << "the other still uses the sample";
    rig.device.Update(0.0f);
    EXPECT_EQ(first.finished, 1);
    EXPECT_EQ(second.finished, 1);
    EXPECT_EQ(rig.device.TempSoundCount(), 0u);

    // Once the voices are destroyed the sample goes at the next retirement or release.
    ASSERT_TRUE(WaitUntil([&] { return rig.device.ReleasedVoiceCount() == 0; }));
    // A null release still runs the eviction step, which drops the sample now that no voice holds
    // it.
    rig.device.ReleaseSound(nullptr);
    EXPECT_EQ(rig.device.CachedSampleCount(), 0u);
}

TEST(XA2AudioThreads, ARequestWhileEveryLoaderIsBusyIsDroppedWithItsDecoder)
{
    OutputRig rig;
    ASSERT_TRUE(AllLoadersIdle(rig.device));
    XA2AudioProbe::MarkLoadersBusy(rig.device);
    std::atomic<int> deleted{0};
    auto decoder = std::make_unique<SpyDecoder>(u"Audio\\Click.wav", 480);
    decoder->deleted = &deleted;
    CountingEvent event;
    // A non-null pointer that is never dereferenced; it shows whether the dropped request wrote to
    // the event.
    krSound* before = reinterpret_cast<krSound*>(&event);
    event.sound = before;
    PlayTemp(rig.device, std::move(decoder), &event);
    EXPECT_EQ(deleted.load(), 1);
    EXPECT_EQ(event.sound, before);
    EXPECT_EQ(rig.device.TempSoundCount(), 0u);
}

TEST(XA2AudioThreads, SamplesAreSharedByNameButNeverWithStreams)
{
    OutputRig rig;
    XA2Sound* a = rig.Load(WavDecoder(Ramp(480), 48000, 1, u"Audio\\Engine.wav"));
    // The names differ only in case, yet both sounds get one sample.
    XA2Sound* b = rig.Load(WavDecoder(Ramp(480), 48000, 1, u"audio\\ENGINE.WAV"));
    EXPECT_EQ(a->GetSample(), b->GetSample());
    XA2Sound* streamA = rig.Load(WavDecoder(Ramp(480), 48000, 1, u"Audio\\Engine.wav"), true);
    XA2Sound* streamB = rig.Load(WavDecoder(Ramp(480), 48000, 1, u"Audio\\Engine.wav"), true);
    EXPECT_NE(streamA->GetSample(), a->GetSample());
    EXPECT_NE(streamA->GetSample(), streamB->GetSample());
    // 96000 bytes is one second of 48000 Hz mono 16-bit, although the file holds only 480 frames.
    EXPECT_EQ(streamA->GetSample()->Size(), 96000u) << "one second";
    EXPECT_FLOAT_EQ(streamA->GetLength(), 1.0f);
    EXPECT_NE(streamA->GetStream(), nullptr);
    EXPECT_EQ(a->GetStream(), nullptr);
    EXPECT_EQ(rig.device.CachedSampleCount(), 3u);
    // A later sound of the file is not served from a stream's ring.
    XA2Sound* c = rig.Load(WavDecoder(Ramp(480), 48000, 1, u"Audio\\Engine.wav"));
    EXPECT_EQ(c->GetSample(), a->GetSample());

    // Giving a sound back evicts one unused sample.
    rig.Release(streamA);
    EXPECT_EQ(rig.device.CachedSampleCount(), 2u);
    rig.Release(streamB);
    EXPECT_EQ(rig.device.CachedSampleCount(), 1u);
    rig.Release(a);
    EXPECT_EQ(rig.device.CachedSampleCount(), 1u) << "still used by the others";
}

TEST(XA2AudioThreads, StreamsFeedTheirVoiceAQuarterAtATime)
{
    auto quarter = [](uint32_t rate, uint16_t channels)
    {
        // Each quarter is a quarter second cut to whole frames: 44100 Hz stereo makes 176400 bytes
        // a second, a quarter 44100; 22050 Hz mono makes 44100, a quarter 11025, cut to 11024 for
        // two-byte frames.
        XA2Housekeeping housekeeping(1.0);
        XA2Sample sample(housekeeping, audio::PcmFormat(channels, rate, 16),
                         std::vector<uint8_t>(rate * channels * 2));
        XA2Voice voice(&sample);
        return voice.QuarterBytes();
    };
    EXPECT_EQ(quarter(44100, 2), 44100u);
    EXPECT_EQ(quarter(22050, 1), 11024u) << "whole frames";

    OutputRig rig;
    // Three quarters queued and nothing mixed: its thread waits for room, and
    // stopping ends that wait at once.
    XA2Sound* waiting = rig.Load(WavDecoder(Ramp(30000), 48000, 1), true);
    waiting->Play(-1);
    ASSERT_TRUE(WaitUntil([&] { return waiting->GetSourceVoice()->GetState().buffersQueued == 3; }));
    waiting->Stop();
    EXPECT_EQ(waiting->GetSourceVoice(), nullptr);
    rig.Release(waiting);

    XA2Sound* sound = rig.Load(WavDecoder(Ramp(30000), 48000, 1), true);
    sound->Play(0);
    audio::SourceVoice* voice = sound->GetSourceVoice();
    ASSERT_NE(voice, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return voice->GetState().buffersQueued == 3; })) << "three quarters ahead";
    const std::span<const float> out = rig.sink->Pump(24000);
    // Output is stereo, so frame 23999's first channel sits at 2 * 23999; a ramp starting at 1
    // holds 24000 there.
    EXPECT_NEAR(out[2 * 23999] * 32768.0f, 24000.0f, 2.0f) << "the file in order";
    sound->Stop();
    EXPECT_EQ(sound->GetSourceVoice(), nullptr);
    // Played again it starts a new stream, after the old thread has ended.
    sound->Play(0);
    // Three restarts in a row must each wait for the previous stream thread to end, and the sound
    // still ends up playing.
    sound->PlayFrom(0.5f);
    sound->Play(0);
    ASSERT_TRUE(WaitUntil([&] { return sound->IsPlaying(); }));
}

TEST(XA2AudioThreads, DestructionWaitsForARunningLoaderJob)
{
    std::atomic<int> deleted{0};
    os::Event entered(false), gate(false);
    auto device = std::make_unique<OutputRig>();
    ASSERT_TRUE(AllLoadersIdle(device->device));
    auto decoder = std::make_unique<SpyDecoder>(u"Audio\\Slow.wav", 480);
    decoder->deleted = &deleted;
    decoder->entered = &entered;
    decoder->gate = &gate;
    PlayTemp(device->device, std::move(decoder), nullptr);
    entered.Wait();
    // Resetting on another thread lets the test watch the destructor block while the decoder's
    // Open is held at the gate.
    std::thread destroyer([&] { device.reset(); });
    // 20 ms gives the destructor time to delete the decoder if it did not wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(deleted.load(), 0) << "the job still runs";
    gate.Set();
    destroyer.join();
    EXPECT_EQ(deleted.load(), 1);
}

// A sink that never mixes.
class StalledSink final : public audio::Sink
{
public:
    const audio::OutputFormat& Format() const override { return format_; }
    // Start ignores the mix source, so nothing ever pulls audio from the device.
    void Start(audio::MixSource&) override {}
    void Stop() override {}

private:
    audio::OutputFormat format_;
};

TEST(XA2AudioThreads, ShutdownDoesNotWaitForAStalledOutput)
{
    auto device = std::make_unique<XA2Audio>([] { return std::make_unique<StalledSink>(); }, 0.005);
    device->Init();
    krSoundSource source;
    source.file = krString(u"Audio\\Loop.wav");
    source.decoder = WavDecoder(Ramp(480), 48000, 1);
    krSound* sound = device->CreateSound(source);
    sound->Play(-1);
    EXPECT_TRUE(sound->IsPlaying());
    // Release and reset must both return although the looping voice is never mixed.
    device->ReleaseSound(sound);
    device.reset();
}

TEST(XA2AudioThreads, RunsOnTheSystemOutputAndStatsStartAtZero)
{
    ConsoleLines console;
    XA2Audio device;
    device.Init();
    EXPECT_NE(console.Text().find("XA2Audio: XAudio2 inited\n"), std::string::npos) << console.Text();
    ASSERT_NE(device.GetMixer(), nullptr);
    // PrintStats writes to stdout, which gtest captures until GetCapturedStdout.
    testing::internal::CaptureStdout();
    device.PrintStats();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "XA2Audio\nNum TempSounds: 0\nNum LoadedSamples: 0\nNum ReleasedVoices: 0\n");
    krSoundSource source;
    source.file = krString(u"Audio\\Tone.wav");
    source.decoder = WavDecoder(Ramp(4800), 48000, 1);
    krSound* sound = device.CreateSound(source);
    sound->Play(0);
    device.ReleaseSound(sound);
}

} // namespace
