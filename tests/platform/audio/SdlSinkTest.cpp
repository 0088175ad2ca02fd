/*
 * Opens the SDL sink with the driver chosen through SDL_AUDIODRIVER. An unknown driver must fail
 * and fill in the error text. The dummy driver must open with a usable format, report that it is
 * not heard, and run a mixer far enough that a short voice reports its end.
 */
#include "platform/audio/SdlSink.h"
#include "MixerFixture.h"
#include "tests/support/krWaitUntil.h"

#include <chrono>
#include <cstdlib>
#include <future>

using namespace audiotest;

TEST(SdlSink, ReportsWhyAnOutputCannotOpen)
{
    // Set before opening with overwrite on, so the driver named here replaces any set in the
    // environment.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(audio::OpenSdlSink(error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(SdlSink, PlaysOnTheDummyDriver)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<audio::Sink> sink = audio::OpenSdlSink(error);
    ASSERT_NE(sink, nullptr) << error;
    const audio::OutputFormat format = sink->Format();
    EXPECT_TRUE(audio::IsUsableOutput(format));
    EXPECT_FALSE(sink->Heard()) << "the dummy output throws its samples away";
    std::unique_ptr<audio::Mixer> mixer = audio::Mixer::Create(std::move(sink));
    ASSERT_NE(mixer, nullptr);

    class Ended final : public audio::VoiceCallback
    {
    public:
        void OnBufferEnd(void*) override { done.set_value(); }
        std::promise<void> done;
    } ended;
    audio::SourceVoice* voice = mixer->CreateSourceVoice(audio::PcmFormat(1, 22050, 16), 2.0f, &ended);
    // 2205 frames at 22050 Hz is 0.1 s.
    const auto bytes = Pcm16(Steps(2205, 0, 10)); // 0.1 s
    voice->Submit(BufferOf(bytes));
    voice->Start();
    // The wait is bounded by kHangGuard, so a sink that never mixes fails the test instead of
    // hanging it.
    EXPECT_EQ(ended.done.get_future().wait_for(kHangGuard), std::future_status::ready);
    mixer->DestroyVoice(voice);
}
