// Suites named *Threads run again under ThreadSanitizer (tools/dev/test).
#include "MixerFixture.h"
#include "platform/audio/NullSink.h"
#include "platform/os/Clock.h"
#include "tests/support/krWaitUntil.h"

#include <atomic>
#include <chrono>
#include <future>

namespace audiotest
{

namespace
{

// Counts ends per voice, and refills a voice from its own callback like a stream.
class Counter final : public audio::VoiceCallback
{
public:
    // Ends can arrive on the mixing thread or on a worker that calls Flush, so the count is atomic
    // to stay exact.
    void OnBufferEnd(void*) override { ends.fetch_add(1); }
    std::atomic<int> ends{0};
};

// Each call gives a fresh mixer that owns its own NullSink. Here it only supplies mixing load; no
// test reads its samples.
std::unique_ptr<audio::Mixer> FastNullMixer()
{
    return audio::Mixer::Create(std::make_unique<audio::NullSink>(audio::OutputFormat{}, 0.0, 256));
}

} // namespace

// Four threads each create, feed, retune and destroy 40 voices while the sink mixes. The check is
// that each buffer Submit accepted gives exactly one end report.
TEST(MixerThreads, CallsFromManyThreadsWhileMixing)
{
    std::unique_ptr<audio::Mixer> mixer = FastNullMixer();
    // Declared before the threads start and outliving them, so every queued buffer can keep
    // pointing into these bytes.
    const auto bytes = Pcm16(Steps(300, -150));
    std::atomic<bool> failed{false};
    auto worker = [&](int seed)
    {
        for (int round = 0; round < 40; ++round)
        {
            // The counter lives for one round on the worker's stack, and its voice is destroyed
            // before the counter goes out of scope.
            Counter counter;
            audio::SourceVoice* voice =
                mixer->CreateSourceVoice(audio::PcmFormat(1, seed % 2 ? 22050 : 44100, 16), 2.0f, &counter);
            // Only buffers that Submit accepted are counted, since a refused one never reports an
            // end.
            int submitted = 0;
            for (int i = 0; i < 4; ++i)
                submitted += voice->Submit(BufferOf(bytes)) ? 1 : 0;
            voice->Start();
            for (int step = 0; step < 20; ++step)
            {
                voice->SetVolume(float(step % 5) / 4);
                voice->SetFrequencyRatio(0.5f + float(step % 7) / 4);
                // One source channel feeds two outputs: the first gets 0, 0.5 or 1 and the second
                // always gets 1.
                const float gains[] = {float(step % 3) / 2, 1};
                voice->SetOutputMatrix(1, 2, gains);
                if (step % 6 == 0 && voice->Submit(BufferOf(bytes))) ++submitted;
                (void)voice->GetState();
                // A flush while the voice plays ends queued buffers from this thread while the
                // mixer may be ending others.
                if (step == 10) voice->Flush();
                // All four workers change the one mixer-wide master volume, so this setting is
                // contended.
                mixer->SetMasterVolume(float(step % 2));
                std::this_thread::yield();
            }
            // Stopping first makes the next Flush end every remaining buffer at once, so nothing
            // is left outstanding when the counts are compared.
            voice->Stop();
            voice->Flush(); // ends every buffer still queued
            mixer->DestroyVoice(voice);
            // The comparison relies on no end arriving for this voice after DestroyVoice returns.
            if (counter.ends.load() != submitted) failed = true;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(worker, t);
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(failed) << "a buffer end was lost or reported twice";
}

// DestroyVoice must block while that voice's callback runs on another thread, and return only once
// the callback has finished.
TEST(MixerThreads, DestroyWaitsForARunningCallback)
{
    auto sink = std::make_unique<audio::RecordingSink>();
    // The raw pointer is taken before the move, because the mixer owns the sink afterwards. It
    // stays valid while the mixer lives.
    audio::RecordingSink* recorder = sink.get();
    std::unique_ptr<audio::Mixer> mixer = audio::Mixer::Create(std::move(sink));

    class Blocking final : public audio::VoiceCallback
    {
    public:
        // Signals that it has entered, then parks the mixing thread until the test releases it.
        // finished shows the callback ran to its end.
        void OnBufferEnd(void*) override
        {
            entered.set_value();
            release.get_future().wait();
            finished = true;
        }
        std::promise<void> entered;
        std::promise<void> release;
        std::atomic<bool> finished{false};
    } blocking;

    audio::SourceVoice* voice = mixer->CreateSourceVoice(audio::PcmFormat(1, 48000, 16), 2.0f, &blocking);
    const auto bytes = Pcm16(Steps(10, 1));
    voice->Submit(BufferOf(bytes));
    voice->Start();
    // Ten frames end inside this 64-frame pump, so the callback runs on this thread, which the
    // test made.
    std::thread mixing([recorder] { recorder->Pump(64); });
    // From here the callback is known to be inside OnBufferEnd before destruction starts.
    blocking.entered.get_future().wait();

    std::atomic<bool> destroyed{false};
    std::thread destroying(
        [&]
        {
            mixer->DestroyVoice(voice);
            destroyed = true;
        });
    // The 30 ms only gives a premature return a chance to show. A pass means DestroyVoice did not
    // return in that time.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(destroyed.load());
    // Once released, the callback can finish and only then can DestroyVoice return, so the
    // destroying thread is joined first.
    blocking.release.set_value();
    destroying.join();
    mixing.join();
    EXPECT_TRUE(blocking.finished.load());
}

// Two buffers are queued, and each of the first 49 ends submits one more, so 2 + 49 = 51 ends are
// expected in all.
TEST(MixerThreads, StreamRefilledFromItsCallbackKeepsPlaying)
{
    std::unique_ptr<audio::Mixer> mixer = FastNullMixer();
    const auto bytes = Pcm16(Steps(200, 1));

    class Refill final : public audio::VoiceCallback
    {
    public:
        void OnBufferEnd(void* context) override
        {
            // The incoming context is passed on unchanged. The submit runs on the mixing thread
            // from inside the callback.
            if (ends.fetch_add(1) + 1 < 50) voice.load()->Submit(BufferOf(*bytes, uintptr_t(context)));
        }
        // Atomic because the test thread stores it and the mixing thread reads it. It is stored
        // before the first Submit and Start.
        std::atomic<audio::SourceVoice*> voice{nullptr};
        const std::vector<uint8_t>* bytes = nullptr;
        std::atomic<int> ends{0};
    } refill;
    refill.bytes = &bytes;

    audio::SourceVoice* voice = mixer->CreateSourceVoice(audio::PcmFormat(1, 44100, 16), 2.0f, &refill);
    refill.voice = voice;
    voice->Submit(BufferOf(bytes));
    voice->Submit(BufferOf(bytes));
    voice->Start();
    EXPECT_TRUE(WaitUntil([&] { return refill.ends.load() >= 51; }));
    // Exactly 51 at that moment shows the 50th end submitted nothing more.
    EXPECT_EQ(refill.ends.load(), 51);
    mixer->DestroyVoice(voice);
}

TEST(NullSinkThreads, KeepsPaceWithRealTime)
{
    auto sink = std::make_unique<audio::NullSink>();
    audio::NullSink* null = sink.get();
    // The start time is taken before Create, so the elapsed time covers everything the sink could
    // have mixed. A later start would make the bound stricter.
    const int64_t start = os::ClockTicks();
    std::unique_ptr<audio::Mixer> mixer = audio::Mixer::Create(std::move(sink));
    // Ten periods, however long the sink's thread waits for a core: a sink
    // ahead of the clock would be well ahead by then.
    EXPECT_TRUE(WaitUntil([&] { return null->FramesMixed() >= 4800u; }));
    const uint64_t mixed = null->FramesMixed();
    const double elapsed = double(os::ClockTicks() - start) / double(os::ClockFrequency());
    // At 48000 frames a second with one 480-frame period of slack: after 0.1 s, at most 4800 + 480
    // = 5280 frames.
    EXPECT_LE(double(mixed), elapsed * 48000 + 480) << "never ahead of the clock by more than a period";
    mixer.reset(); // stops and joins the sink's thread
}

} // namespace audiotest
