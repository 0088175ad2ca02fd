/*
 * Single-thread tests of SourceVoice on the fixture's recording sink. Mixing happens only inside
 * Pump, so each check sees the output and end reports of exactly the frames pumped so far.
 * Expected turns 16-bit samples into the floats the mix should hold, and Concat joins expected
 * pieces, including the silence before Start and after the last buffer. Channel reads one output
 * channel back, and Clear drops what was recorded so a later check starts at zero.
 */
#include "MixerFixture.h"

#include <algorithm>
#include <cmath>
#include <deque>

using namespace audiotest;

namespace
{

std::vector<float> Expected(const std::vector<int16_t>& samples)
{
    std::vector<float> values;
    for (int16_t s : samples)
        values.push_back(From16(s));
    return values;
}

std::vector<float> Concat(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

class SourceVoice : public MixerTest
{
protected:
    // Queues `count` buffers of 100 frames holding 1..100, 1001..1100, ...,
    // with contexts 1, 2, ...
    void QueueHundreds(audio::SourceVoice* voice, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            // A deque keeps earlier elements in place when one is appended, so bytes still queued
            // stay valid.
            hundreds_.push_back(Pcm16(Steps(100, 1 + 1000 * i)));
            EXPECT_TRUE(voice->Submit(BufferOf(hundreds_.back(), uintptr_t(i + 1))));
        }
    }

private:
    std::deque<std::vector<uint8_t>> hundreds_;
};

TEST_F(SourceVoice, PlaysBuffersInOrderAndReportsEachEnd)
{
    EndLog log;
    audio::SourceVoice* voice = MonoVoice(48000, &log);
    ASSERT_NE(voice, nullptr);
    QueueHundreds(voice, 3);
    EXPECT_EQ(voice->GetState().buffersQueued, 3u);

    // These 100 frames before Start come out as the leading silence of played.
    sink_->Pump(100);
    EXPECT_TRUE(log.Contexts().empty()) << "a stopped voice plays nothing";
    voice->Start();
    // The first buffer ends at frame 100 and the second is halfway through, so its context becomes
    // the current one.
    sink_->Pump(150);
    EXPECT_EQ(log.Contexts(), std::vector<uintptr_t>{1});
    const audio::VoiceState middle = voice->GetState();
    EXPECT_EQ(middle.buffersQueued, 2u);
    EXPECT_EQ(middle.currentContext, Tag(2));

    // Buffers 2 and 3 end at frames 200 and 300 of playback; the last 100 frames are silent.
    sink_->Pump(250);
    EXPECT_EQ(log.Contexts(), (std::vector<uintptr_t>{1, 2, 3}));
    EXPECT_EQ(voice->GetState().buffersQueued, 0u);
    // Counts source frames played: 3 × 100.
    EXPECT_EQ(voice->GetState().samplesPlayed, 300u);

    const std::vector<float> played =
        Concat({std::vector<float>(100, 0.0f), Expected(Steps(100, 1)), Expected(Steps(100, 1001)),
                Expected(Steps(100, 2001)), std::vector<float>(100, 0.0f)});
    EXPECT_EQ(Channel(0), played);
    EXPECT_EQ(Channel(1), played) << "mono plays on both front speakers";
}

TEST_F(SourceVoice, FollowsPlayRegionsAndLoops)
{
    struct Case
    {
        const char* name;
        uint32_t playBegin, playLength, loopBegin, loopLength, loopCount;
        std::vector<int16_t> heard;
    };
    // run(3, 5) gives 3, 4, 5.
    auto run = [](int from, int to) { return Steps(to - from + 1, from); };
    auto join = [](std::initializer_list<std::vector<int16_t>> parts)
    {
        std::vector<int16_t> all;
        for (const auto& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    };
    // Length 0 plays to the buffer's end, and a loop of length 0 runs from loopBegin to the end.
    // loopCount counts extra passes: the inner loop over frames 3..5 plays once, repeats twice,
    // and then playback continues to 10.
    const Case cases[] = {
        {"whole", 0, 0, 0, 0, 0, run(1, 10)},
        {"from a frame to the end", 4, 0, 0, 0, 0, run(5, 10)},
        {"a middle part", 2, 3, 0, 0, 0, run(3, 5)},
        {"twice more", 0, 0, 0, 0, 2, join({run(1, 10), run(1, 10), run(1, 10)})},
        {"from a frame, looping the whole", 5, 0, 0, 0, 1, join({run(6, 10), run(1, 10)})},
        {"an inner loop", 0, 0, 2, 3, 2, join({run(1, 5), run(3, 5), run(3, 10)})},
    };
    const auto bytes = Pcm16(Steps(10, 1));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EndLog log;
        audio::SourceVoice* voice = MonoVoice(48000, &log);
        audio::VoiceBuffer buffer = BufferOf(bytes, 7);
        buffer.playBegin = c.playBegin;
        buffer.playLength = c.playLength;
        buffer.loopBegin = c.loopBegin;
        buffer.loopLength = c.loopLength;
        buffer.loopCount = c.loopCount;
        ASSERT_TRUE(voice->Submit(buffer));
        voice->Start();
        // Clearing here leaves only this case's frames in the channel.
        sink_->Clear();
        // Four extra frames check for silence after the end. The end is reported once, with
        // context 7, however often the buffer loops.
        sink_->Pump(uint32_t(c.heard.size() + 4));
        std::vector<float> expected = Expected(c.heard);
        expected.resize(c.heard.size() + 4, 0.0f);
        EXPECT_EQ(Channel(0), expected);
        EXPECT_EQ(log.Contexts(), std::vector<uintptr_t>{7});
        // Destroyed so that this voice adds nothing to the next case.
        mixer_->DestroyVoice(voice);
    }
}

TEST_F(SourceVoice, EndlessLoopKeepsTheBufferQueued)
{
    EndLog log;
    audio::SourceVoice* voice = MonoVoice(48000, &log);
    const auto bytes = Pcm16(Steps(10, 1));
    audio::VoiceBuffer buffer = BufferOf(bytes, 1);
    buffer.loopCount = audio::kLoopInfinite;
    ASSERT_TRUE(voice->Submit(buffer));
    voice->Start();
    sink_->Pump(1000);
    EXPECT_EQ(voice->GetState().buffersQueued, 1u);
    EXPECT_TRUE(log.Contexts().empty());
    // Frame 999 is position 999 mod 10 = 9 of the loop, which holds sample 10.
    EXPECT_EQ(Channel(0)[999], From16(10));
}

TEST_F(SourceVoice, RefusesBuffersThatDoNotFit)
{
    audio::SourceVoice* voice = MonoVoice();
    const auto bytes = Pcm16(Steps(10, 1));
    struct Case
    {
        const char* name;
        audio::VoiceBuffer buffer;
    };
    auto with = [&](auto change)
    {
        audio::VoiceBuffer buffer = BufferOf(bytes);
        change(buffer);
        return buffer;
    };
    // Each case breaks one rule: 4 + 7 = 11 and 5 + 6 = 11 run past the 10 frames, and a loop
    // ending at frame 5 lies before a play start of 6. A loop count above kLoopInfinite is also
    // refused.
    const Case cases[] = {
        {"no data", with([](auto& b) { b.data = nullptr; })},
        {"less than a frame", with([](auto& b) { b.bytes = 1; })},
        {"unknown flag", with([](auto& b) { b.flags = 1; })},
        {"play begins at the end", with([](auto& b) { b.playBegin = 10; })},
        {"play runs past the end", with([](auto& b) { b.playBegin = 4, b.playLength = 7; })},
        {"loop count above endless", with([](auto& b) { b.loopCount = 256; })},
        {"loop runs past the play region",
         with([](auto& b) { b.loopCount = 1, b.loopBegin = 5, b.loopLength = 6; })},
        {"loop ends before play begins",
         with([](auto& b) { b.playBegin = 6, b.loopCount = 1, b.loopBegin = 0, b.loopLength = 5; })},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(voice->Submit(c.buffer)) << c.name;
    EXPECT_EQ(voice->GetState().buffersQueued, 0u);

    audio::VoiceBuffer endOfStream = BufferOf(bytes);
    endOfStream.flags = audio::kBufferEndOfStream;
    // Exactly kMaxQueuedBuffers are accepted, and the end-of-stream flag is allowed.
    for (uint32_t i = 0; i < audio::kMaxQueuedBuffers; ++i)
        ASSERT_TRUE(voice->Submit(endOfStream));
    EXPECT_FALSE(voice->Submit(endOfStream)) << "the queue is full";
}

TEST_F(SourceVoice, StopKeepsThePositionAndStartResumes)
{
    const std::vector<int16_t> samples = Steps(1000, 1);
    const auto bytes = Pcm16(samples);
    audio::SourceVoice* voice = MonoVoice();
    ASSERT_TRUE(voice->Submit(BufferOf(bytes)));
    voice->Start();
    sink_->Pump(300);
    voice->Stop();
    sink_->Pump(200);
    EXPECT_EQ(voice->GetState().buffersQueued, 1u) << "stopped, not finished";
    voice->Start();
    // 300 frames played, 200 silent frames while stopped, then the other 700 and 100 frames of
    // silence within the 800 pumped.
    sink_->Pump(800);

    const std::vector<float> all = Expected(samples);
    const std::vector<float> expected =
        Concat({std::vector<float>(all.begin(), all.begin() + 300), std::vector<float>(200, 0.0f),
                std::vector<float>(all.begin() + 300, all.end()), std::vector<float>(100, 0.0f)});
    EXPECT_EQ(Channel(0), expected);
}

TEST_F(SourceVoice, FlushOfAStoppedVoiceEndsEveryBufferAtOnce)
{
    EndLog log;
    audio::SourceVoice* voice = MonoVoice(48000, &log);
    QueueHundreds(voice, 2);
    voice->Start();
    sink_->Pump(50);
    voice->Stop();

    // On a stopped voice, Flush ends both buffers on the calling thread before returning, and in
    // queue order.
    voice->Flush(); // no mixing happens from here on until the next Pump
    EXPECT_EQ(log.Contexts(), (std::vector<uintptr_t>{1, 2}));
    EXPECT_EQ(log.Threads(), std::vector<std::thread::id>(2, std::this_thread::get_id()));
    EXPECT_EQ(voice->GetState().buffersQueued, 0u);

    // The next buffer starts from its first frame, with nothing of the old ones.
    const auto fresh = Pcm16(Steps(50, 5001));
    // The position resets: the new buffer starts at its first frame, with nothing left from the
    // old ones.
    voice->Submit(BufferOf(fresh, 3));
    voice->Start();
    sink_->Clear();
    sink_->Pump(60);
    std::vector<float> expected = Expected(Steps(50, 5001));
    expected.resize(60, 0.0f);
    EXPECT_EQ(Channel(0), expected);
}

TEST_F(SourceVoice, FlushOfAPlayingVoiceKeepsTheCurrentBuffer)
{
    EndLog log;
    audio::SourceVoice* voice = MonoVoice(48000, &log);
    QueueHundreds(voice, 3);
    voice->Start();
    sink_->Pump(50);
    // While playing, only buffers waiting behind the current one end at once. The current buffer
    // plays its other 50 frames and ends in the next pump.
    voice->Flush();
    EXPECT_EQ(log.Contexts(), (std::vector<uintptr_t>{2, 3}));
    EXPECT_EQ(voice->GetState().currentContext, Tag(1));
    sink_->Pump(100);
    EXPECT_EQ(log.Contexts(), (std::vector<uintptr_t>{2, 3, 1}));
    std::vector<float> expected = Expected(Steps(100, 1));
    expected.resize(150, 0.0f);
    EXPECT_EQ(Channel(0), expected);
}

TEST_F(SourceVoice, VolumeAndMatrixScaleEachOutput)
{
    const auto bytes = Pcm16(Steps(64, 100, 100));
    audio::SourceVoice* voice = MonoVoice();
    // Volume and matrix multiply: 0.5 × 0.25 = 0.125 on the left and 0.5 × 0.75 = 0.375 on the
    // right.
    ASSERT_TRUE(voice->SetVolume(0.5f));
    const float matrix[] = {0.25f, 0.75f};
    ASSERT_TRUE(voice->SetOutputMatrix(1, 2, matrix));
    // Refused settings leave the earlier matrix and volume in place.
    EXPECT_FALSE(voice->SetOutputMatrix(2, 2, matrix)) << "the voice has one channel";
    EXPECT_FALSE(voice->SetOutputMatrix(1, 6, matrix)) << "the output has two";
    EXPECT_FALSE(voice->SetVolume(NAN));
    EXPECT_EQ(voice->GetVolume(), 0.5f);
    voice->Submit(BufferOf(bytes));
    voice->Start();
    sink_->Pump(64);
    const std::vector<float> left = Channel(0);
    const std::vector<float> right = Channel(1);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(left[i], From16(100 + i * 100) * 0.125f);
        EXPECT_EQ(right[i], From16(100 + i * 100) * 0.375f);
    }
}

TEST_F(SourceVoice, VolumeChangesGlideOverOneBlock)
{
    std::vector<int16_t> level(2000, 16384);
    const auto bytes = Pcm16(level);
    audio::SourceVoice* voice = MonoVoice();
    voice->Submit(BufferOf(bytes));
    voice->Start();
    sink_->Pump(100);
    voice->SetVolume(0.0f);
    sink_->Pump(600);
    // Reads from frame 100, where the change to 0 takes effect.
    const std::vector<float> left = Channel(0, 100);
    // Over one block the level may only fall. It is still above 0 at frame 10 and exactly 0 from
    // the block's last frame on.
    for (size_t i = 1; i < audio::MixScratch::kBlockFrames; ++i)
        EXPECT_LE(left[i], left[i - 1]);
    EXPECT_GT(left[10], 0.0f) << "no click to silence";
    for (size_t i = audio::MixScratch::kBlockFrames - 1; i < left.size(); ++i)
        EXPECT_EQ(left[i], 0.0f);
}

TEST_F(SourceVoice, SilentVoiceStillMovesOn)
{
    EndLog log;
    audio::SourceVoice* voice = MonoVoice(48000, &log);
    voice->SetVolume(0.0f);
    QueueHundreds(voice, 1);
    voice->Start();
    // The voice plays its 100 frames without sound and still reports the end on time.
    sink_->Pump(110);
    EXPECT_EQ(log.Contexts(), std::vector<uintptr_t>{1});
    EXPECT_EQ(Channel(0), std::vector<float>(110, 0.0f));
}

TEST_F(SourceVoice, EightBitSamplesAreUnsigned)
{
    const std::vector<uint8_t> bytes = {128, 255, 0, 192};
    audio::SourceVoice* voice = mixer_->CreateSourceVoice(audio::PcmFormat(1, 48000, 8), 2.0f, nullptr);
    ASSERT_NE(voice, nullptr);
    voice->Submit(BufferOf(bytes));
    voice->Start();
    sink_->Pump(4);
    // Unsigned with 128 as zero, scaled by 128: 255 → 127/128, 0 → −1 and 192 → 0.5.
    EXPECT_EQ(Channel(0), (std::vector<float>{0.0f, 127.0f / 128.0f, -1.0f, 0.5f}));
}

TEST_F(SourceVoice, StereoVoiceFollowsItsMatrix)
{
    // Frames of (left, right): (1000, -1000), (2000, -2000).
    const auto bytes = Pcm16({1000, -1000, 2000, -2000});
    audio::SourceVoice* voice = mixer_->CreateSourceVoice(audio::PcmFormat(2, 48000, 16), 2.0f, nullptr);
    voice->Submit(BufferOf(bytes));
    // Two silent frames before Start, which is why the checks read from offset 2.
    sink_->Pump(2);
    voice->Start();
    sink_->Pump(2);
    EXPECT_EQ(Channel(0, 2), (std::vector<float>{From16(1000), From16(2000)}));
    EXPECT_EQ(Channel(1, 2), (std::vector<float>{From16(-1000), From16(-2000)}));

    // Swapped sides.
    const float swap[] = {0, 1, 1, 0};
    // With this matrix, each output takes the opposite source channel.
    ASSERT_TRUE(voice->SetOutputMatrix(2, 2, swap));
    voice->Submit(BufferOf(bytes));
    sink_->Clear();
    sink_->Pump(2);
    EXPECT_EQ(Channel(0), (std::vector<float>{From16(-1000), From16(-2000)}));
}

TEST_F(SourceVoice, MasterVolumeScalesAndOutputIsClipped)
{
    std::vector<int16_t> loud(400, 32767);
    const auto bytes = Pcm16(loud);
    audio::SourceVoice* first = MonoVoice();
    audio::SourceVoice* second = MonoVoice();
    for (audio::SourceVoice* voice : {first, second})
    {
        voice->Submit(BufferOf(bytes));
        voice->Start();
    }
    sink_->Pump(10);
    // Two full-scale voices sum to nearly 2 and the output is clipped to 1.
    EXPECT_EQ(Channel(0)[5], 1.0f) << "two full-scale voices clip";

    mixer_->SetMasterVolume(0.25f);
    EXPECT_EQ(mixer_->GetMasterVolume(), 0.25f);
    sink_->Clear();
    sink_->Pump(300);
    // Read at frame 299, late in the pump: two voices × full scale × 0.25.
    EXPECT_FLOAT_EQ(Channel(0)[299], From16(32767) * 2 * 0.25f);
}

TEST_F(SourceVoice, FrequencyRatioSetsTheSpeedWithinItsLimits)
{
    EndLog log;
    audio::SourceVoice* voice = MonoVoice(48000, &log, 2.0f);
    voice->SetFrequencyRatio(5.0f);
    // The ratio is clamped above by the 2.0 maximum given at creation, and below by
    // kMinFrequencyRatio.
    EXPECT_EQ(voice->GetFrequencyRatio(), 2.0f);
    voice->SetFrequencyRatio(0.0f);
    EXPECT_EQ(voice->GetFrequencyRatio(), audio::kMinFrequencyRatio);
    voice->SetFrequencyRatio(2.0f);

    const auto bytes = Pcm16(Steps(1000, 1));
    voice->Submit(BufferOf(bytes, 1));
    voice->Start();
    // At twice the speed, 1000 frames last 500 output frames, so the end falls between 490 and
    // 510. Output frame 100 is source frame 200, which holds 201.
    sink_->Pump(490);
    EXPECT_TRUE(log.Contexts().empty());
    sink_->Pump(20);
    EXPECT_EQ(log.Contexts(), std::vector<uintptr_t>{1}) << "twice the speed, half the time";
    EXPECT_EQ(Channel(0)[100], From16(201));
}

TEST_F(SourceVoice, MixerRefusesFormatsItCannotPlay)
{
    // Refused in turn: 24-bit samples, nine channels, a maximum ratio of 2000, and a NaN maximum.
    EXPECT_EQ(mixer_->CreateSourceVoice(audio::PcmFormat(1, 22050, 24), 2.0f, nullptr), nullptr);
    EXPECT_EQ(mixer_->CreateSourceVoice(audio::PcmFormat(9, 22050, 16), 2.0f, nullptr), nullptr);
    EXPECT_EQ(mixer_->CreateSourceVoice(audio::PcmFormat(1, 22050, 16), 2000.0f, nullptr), nullptr);
    EXPECT_EQ(mixer_->CreateSourceVoice(audio::PcmFormat(1, 22050, 16), NAN, nullptr), nullptr);
}

// A callback that destroys voices while the mixing thread reports ends.
class Destroyer final : public audio::VoiceCallback
{
public:
    audio::Mixer* mixer = nullptr;
    std::vector<audio::SourceVoice*> victims;
    int calls = 0;
    void OnBufferEnd(void*) override
    {
        ++calls;
        for (audio::SourceVoice* victim : victims)
            mixer->DestroyVoice(victim);
        // Cleared so a later call does not destroy the same voices again.
        victims.clear();
    }
};

TEST_F(SourceVoice, CallbackMayDestroyVoicesDuringThePass)
{
    Destroyer destroyer;
    destroyer.mixer = mixer_.get();
    audio::SourceVoice* first = MonoVoice(48000, &destroyer);
    audio::SourceVoice* second = MonoVoice(48000, &destroyer);
    destroyer.victims = {first, second};
    const auto bytes = Pcm16(Steps(10, 1));
    for (audio::SourceVoice* voice : {first, second})
    {
        voice->Submit(BufferOf(bytes));
        voice->Start();
    }
    // Both voices end in one pass. The first report destroys both, so the second voice reports no
    // end.
    sink_->Pump(20); // both end in this pass; the first report destroys both
    EXPECT_EQ(destroyer.calls, 1);
    // A further pump runs with both voices gone.
    sink_->Pump(20);
}

namespace
{
// A mixer on a recording sink with a resampled mono voice and a looping
// stereo one, both reporting their ends.
struct MixerSide
{
    // The sink pointer is kept before the mixer takes ownership. The mono voice plays at 22050
    // with ratio 1.3, and the stereo voice at 44100 repeats frames 100..876 twice more.
    MixerSide(const std::vector<uint8_t>& mono, const std::vector<uint8_t>& stereo)
    {
        auto owned = std::make_unique<audio::RecordingSink>();
        sink = owned.get();
        mixer = audio::Mixer::Create(std::move(owned));
        voices = {mixer->CreateSourceVoice(audio::PcmFormat(1, 22050, 16), 2.0f, &log),
                  mixer->CreateSourceVoice(audio::PcmFormat(2, 44100, 16), 2.0f, &log)};
        voices[0]->SetFrequencyRatio(1.3f);
        EXPECT_TRUE(voices[0]->Submit(BufferOf(mono, 1)));
        EXPECT_TRUE(voices[0]->Submit(BufferOf(mono, 2)));
        audio::VoiceBuffer loop = BufferOf(stereo, 3);
        loop.loopBegin = 100;
        loop.loopLength = 777;
        loop.loopCount = 2;
        EXPECT_TRUE(voices[1]->Submit(loop));
        for (audio::SourceVoice* voice : voices)
            voice->Start();
    }
    std::vector<uint64_t> Played() const
    {
        return {voices[0]->GetState().samplesPlayed, voices[1]->GetState().samplesPlayed};
    }

    // Declared before the mixer, so it is destroyed after it: the callback target outlives every
    // voice.
    EndLog log;
    audio::RecordingSink* sink = nullptr;
    std::unique_ptr<audio::Mixer> mixer;
    std::vector<audio::SourceVoice*> voices;
};
} // namespace

// Two identical mixers run side by side. The compared one goes unheard for the first pumps, yet
// must report the same ends at the same pumps and the same frames played. Once heard again it must
// match the reference exactly, and while unheard it must output silence.
TEST(UnheardMix, MovesOnExactlyAsFarAsAHeardOneAndAddsNothing)
{
    // Unheard for the first pumps: a sink that nobody hears, or the master at
    // 0 (which glides down in the first pump and back up in its first pump at
    // 1). Pumps of 333 frames end buffers mid-pump and cross the loop.
    const auto mono = Pcm16(Steps(1500, -7000, 9));
    const auto stereo = Pcm16(Steps(2 * 1200, 3000, -3));
    // 24 pumps of 333 frames, 7992 in all, are enough for every buffer, including the looped one,
    // to end.
    constexpr int kPumps = 24, kUnheardPumps = 10;
    for (const bool bySink : {true, false})
    {
        SCOPED_TRACE(bySink ? "unheard sink" : "master at 0");
        MixerSide reference(mono, stereo);
        MixerSide compared(mono, stereo);
        bySink ? compared.sink->SetHeard(false) : compared.mixer->SetMasterVolume(0.0f);
        for (int pump = 0; pump < kPumps; ++pump)
        {
            if (pump == kUnheardPumps)
                bySink ? compared.sink->SetHeard(true) : compared.mixer->SetMasterVolume(1.0f);
            const std::span<const float> expected = reference.sink->Pump(333);
            const std::span<const float> actual = compared.sink->Pump(333);
            ASSERT_EQ(compared.log.Contexts(), reference.log.Contexts()) << "pump " << pump;
            ASSERT_EQ(compared.Played(), reference.Played()) << "pump " << pump;
            const std::vector<float> samples(actual.begin(), actual.end());
            // The sink case matches from pump 10. The master case matches from pump 11, because
            // its volume glides back up during pump 10.
            if (pump >= kUnheardPumps + (bySink ? 0 : 1))
            {
                EXPECT_EQ(samples, std::vector<float>(expected.begin(), expected.end())) << "pump " << pump;
            }
            else if (pump < kUnheardPumps && (bySink || pump > 0))
            {
                EXPECT_EQ(samples, std::vector<float>(samples.size(), 0.0f)) << "pump " << pump;
            }
        }
        std::vector<uintptr_t> ended = reference.log.Contexts();
        // Sorted, because the check is only that each of the three buffers ended.
        std::ranges::sort(ended);
        EXPECT_EQ(ended, (std::vector<uintptr_t>{1, 2, 3})) << "every buffer ended within the pumps";
        // Non-zero reference output shows the comparisons were not made against silence alone.
        EXPECT_TRUE(std::ranges::any_of(reference.sink->Recorded(), [](float s) { return s != 0.0f; }));
    }
}
