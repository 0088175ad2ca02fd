/*
 * Checks how a voice is resampled to the fixture's 48000 output rate. Sine builds 16-bit test
 * tones. MeasuredFrequency and Rms analyse the float output of one channel. The tests check
 * frequency, level and per-sample error at a 1.0 ratio, the pitch shift a higher ratio gives, and
 * that a sine cut into many buffers comes out the same as one buffer.
 */
#include "MixerFixture.h"

#include <cmath>
#include <numbers>

using namespace audiotest;

namespace
{

constexpr double kTwoPi = 2 * std::numbers::pi;

std::vector<int16_t> Sine(double frequency, double amplitude, uint32_t rate, uint32_t frames)
{
    std::vector<int16_t> samples;
    for (uint32_t i = 0; i < frames; ++i)
        samples.push_back(int16_t(std::lround(amplitude * 32767 * std::sin(kTwoPi * frequency * i / rate))));
    return samples;
}

// Frequency from the rising zero crossings, placed between samples.
double MeasuredFrequency(const std::vector<float>& samples, uint32_t rate)
{
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
    {
        if (samples[i - 1] < 0 && samples[i] >= 0)
        {
            // Linear interpolation between the two samples: with −0.2 then 0.6, the crossing lies
            // 0.2/0.8 = 0.25 past sample i − 1.
            const double at = double(i - 1) + samples[i - 1] / double(samples[i - 1] - samples[i]);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    // Between the first and last crossing there are crossings − 1 whole periods. Fewer than two
    // crossings give 0.
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}

double Rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples)
        sum += double(s) * s;
    return std::sqrt(sum / double(samples.size()));
}

} // namespace

class Resampling : public MixerTest
{
};

TEST_F(Resampling, SineFrom22050KeepsItsFrequencyAndLevel)
{
    const auto bytes = Pcm16(Sine(1000, 0.5, 22050, 22050));
    audio::SourceVoice* voice = MonoVoice(22050);
    voice->Submit(BufferOf(bytes));
    voice->Start();
    sink_->Pump(48000);

    const std::vector<float> left = Channel(0);
    // Skips 1000 frames at each end: the start of resampling, and the end of the one-second input,
    // which fills 48000 frames at ratio 1.
    const std::vector<float> window(left.begin() + 1000, left.begin() + 47000);
    EXPECT_NEAR(MeasuredFrequency(window, 48000), 1000.0, 0.5);
    // A sine of amplitude 0.5 has an RMS of 0.5/√2 ≈ 0.354.
    EXPECT_NEAR(Rms(window), 0.5 / std::sqrt(2.0), 0.003);
    // Sample by sample against the ideal sine at the output rate.
    double worst = 0;
    for (size_t i = 1000; i < 47000; ++i)
        worst = std::max(worst, std::fabs(left[i] - 0.5 * std::sin(kTwoPi * 1000 * double(i) / 48000)));
    EXPECT_LT(worst, 0.006);
}

TEST_F(Resampling, RatioRaisesThePitch)
{
    const auto bytes = Pcm16(Sine(1000, 0.5, 22050, 22050));
    audio::SourceVoice* voice = MonoVoice(22050);
    voice->SetFrequencyRatio(1.5f);
    voice->Submit(BufferOf(bytes));
    voice->Start();
    // At 1.5 the input lasts 48000 / 1.5 = 32000 output frames, so all 24000 pumped frames carry
    // the tone, now at 1000 × 1.5 = 1500 Hz.
    sink_->Pump(24000);
    const std::vector<float> left = Channel(0);
    EXPECT_NEAR(MeasuredFrequency({left.begin() + 500, left.end() - 500}, 48000), 1500.0, 1.0);
}

TEST_F(Resampling, BufferSeamsAreContinuous)
{
    // One sine cut into small buffers plays as the whole would.
    const std::vector<int16_t> sine = Sine(440, 0.5, 22050, 4410);
    std::vector<std::vector<uint8_t>> pieces;
    // 4410 frames become ten pieces of 441.
    for (size_t at = 0; at < sine.size(); at += 441)
        pieces.push_back(Pcm16({sine.begin() + at, sine.begin() + at + 441}));
    const auto whole = Pcm16(sine);

    audio::SourceVoice* cut = MonoVoice(22050);
    const float leftOnly[] = {1, 0};
    // The cut copy goes only to the left and the whole copy only to the right, so one mix renders
    // both and the channels can be compared exactly.
    cut->SetOutputMatrix(1, 2, leftOnly);
    for (const auto& piece : pieces)
        ASSERT_TRUE(cut->Submit(BufferOf(piece)));
    audio::SourceVoice* single = MonoVoice(22050);
    const float rightOnly[] = {0, 1};
    single->SetOutputMatrix(1, 2, rightOnly);
    single->Submit(BufferOf(whole));
    cut->Start();
    single->Start();
    // 10000 output frames cover the 4410 input frames, which last about 9600 frames at
    // 48000/22050, with some silence after.
    for (int i = 0; i < 20; ++i)
        sink_->Pump(500);
    EXPECT_EQ(Channel(0), Channel(1));
}
