// Mixing many 3D voices (mono 22050 or 44100 Hz, resampled to 48 kHz stereo,
// pitch and position changing every 10 ms pass) with the mixer, beside a naive
// mixer that works per output frame and voice with a double position. Both
// report CPU seconds per second of audio ("cpu_per_audio_s"). The same mix for
// a sink nobody hears (SDL's dummy output), beside it heard: its voices only
// move on.
#include "benchmarks/support/PairedReporter.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Positioning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

constexpr uint32_t kOutputRate = 48000;
constexpr uint32_t kPassFrames = 480; // 10 ms
constexpr uint32_t kPassesPerIteration = 10;
constexpr int kDistinctSamples = 16;

// A sink that the benchmark pulls by hand.
class PulledSink final : public audio::Sink
{
public:
    explicit PulledSink(bool heard = true) : heard_(heard) {}
    const audio::OutputFormat& Format() const override { return format_; }
    void Start(audio::MixSource&) override {}
    void Stop() override {}
    bool Heard() const override { return heard_; }

private:
    audio::OutputFormat format_;
    bool heard_;
};

// One second of a rich tone per sample, different for each.
std::vector<std::vector<int16_t>> MakeSamples(uint32_t rate)
{
    std::vector<std::vector<int16_t>> samples(kDistinctSamples);
    for (int s = 0; s < kDistinctSamples; ++s)
    {
        const double base = 110.0 * (1 + s);
        for (uint32_t i = 0; i < rate; ++i)
        {
            const double t = double(i) / rate;
            const double value = 0.3 * std::sin(2 * std::numbers::pi * base * t) +
                                 0.1 * std::sin(2 * std::numbers::pi * base * 2.7 * t);
            samples[s].push_back(int16_t(value * 32767));
        }
    }
    return samples;
}

// Where every voice is and how it sounds at a pass: sounds circling the
// listener at different distances and speeds, with a wobbling pitch. The
// motion is worked out beforehand (it repeats every second); placing the
// sounds for the listener is part of what is measured.
class MixerScene
{
public:
    static constexpr int kCycle = 100;

    explicit MixerScene(int voices) : voices_(voices), positioner_(2, audio::DefaultChannelMask(2))
    {
        for (int voice = 0; voice < voices; ++voice)
        {
            for (int pass = 0; pass < kCycle; ++pass)
            {
                const float t = float(pass) * 0.01f;
                const float speed = 0.5f + float(voice % 7) * 0.3f;
                const float radius = 50.0f + float(voice % 13) * 70.0f;
                const float angle = t * speed + float(voice);
                Motion motion;
                motion.emitter.position = {radius * std::sin(angle), float(voice % 3) * 20.0f,
                                           radius * std::cos(angle)};
                motion.emitter.velocity = {radius * speed * std::cos(angle), 0,
                                           -radius * speed * std::sin(angle)};
                motion.pitch = 1.0f + 0.2f * std::sin(t * 6.2832f + float(voice));
                motion_.push_back(motion);
            }
        }
    }

    struct Voice
    {
        audio::Placement placement;
        float ratio;
    };

    Voice At(int voice, int pass) const
    {
        const Motion& motion = motion_[size_t(voice) * kCycle + size_t(pass % kCycle)];
        const audio::Placement placement = positioner_.Place(listener_, motion.emitter, motion.pitch);
        return {placement, placement.doppler * motion.pitch};
    }

    int Voices() const { return voices_; }

private:
    struct Motion
    {
        audio::Emitter3D emitter;
        float pitch;
    };

    int voices_;
    audio::Positioner positioner_;
    audio::Listener3D listener_;
    std::vector<Motion> motion_;
};

// The mixer under test, pulled pass by pass.
class OurMixer
{
public:
    OurMixer(const MixerScene& scene, uint32_t rate, const std::vector<std::vector<int16_t>>& samples,
             bool heard = true)
        : scene_(scene)
    {
        mixer_ = audio::Mixer::Create(std::make_unique<PulledSink>(heard));
        for (int v = 0; v < scene.Voices(); ++v)
        {
            const std::vector<int16_t>& sample = samples[v % kDistinctSamples];
            audio::SourceVoice* voice =
                mixer_->CreateSourceVoice(audio::PcmFormat(1, rate, 16), 2.0f, nullptr);
            if (!voice) return;
            audio::VoiceBuffer buffer;
            buffer.data = reinterpret_cast<const uint8_t*>(sample.data());
            buffer.bytes = uint32_t(sample.size() * 2);
            buffer.playBegin = uint32_t(v * 997) % rate;
            buffer.loopCount = audio::kLoopInfinite;
            voice->Submit(buffer);
            voice->Start();
            voices_.push_back(voice);
        }
    }

    void Pass(int pass, float* out)
    {
        for (int v = 0; v < scene_.Voices(); ++v)
        {
            const MixerScene::Voice now = scene_.At(v, pass);
            voices_[v]->SetOutputMatrix(1, 2, now.placement.gains.data());
            voices_[v]->SetFrequencyRatio(now.ratio);
        }
        mixer_->Render(out, kPassFrames);
    }

private:
    const MixerScene& scene_;
    std::unique_ptr<audio::Mixer> mixer_;
    std::vector<audio::SourceVoice*> voices_;
};

class UnheardMixer : public OurMixer
{
public:
    UnheardMixer(const MixerScene& scene, uint32_t rate, const std::vector<std::vector<int16_t>>& samples)
        : OurMixer(scene, rate, samples, false)
    {
    }
};

// The baseline: per output frame and voice, a double position, fetch, convert,
// interpolate, add.
class NaiveMixer
{
public:
    NaiveMixer(const MixerScene& scene, uint32_t rate, const std::vector<std::vector<int16_t>>& samples)
        : scene_(scene), rate_(rate)
    {
        for (int v = 0; v < scene.Voices(); ++v)
        {
            const std::vector<int16_t>& sample = samples[v % kDistinctSamples];
            voices_.push_back(
                {sample.data(), uint32_t(sample.size()), double(uint32_t(v * 997) % rate), 1, 0, 0});
        }
    }

    void Pass(int pass, float* out)
    {
        for (int v = 0; v < scene_.Voices(); ++v)
        {
            const MixerScene::Voice now = scene_.At(v, pass);
            voices_[v].step = double(now.ratio) * rate_ / kOutputRate;
            voices_[v].left = now.placement.gains[0];
            voices_[v].right = now.placement.gains[1];
        }
        for (uint32_t k = 0; k < kPassFrames; ++k)
        {
            float left = 0;
            float right = 0;
            for (Voice& voice : voices_)
            {
                const uint32_t i = uint32_t(voice.position);
                const float t = float(voice.position - i);
                const float a = float(voice.data[i]) / 32768.0f;
                const float b = float(voice.data[(i + 1) % voice.frames]) / 32768.0f;
                const float y = a + (b - a) * t;
                left += y * voice.left;
                right += y * voice.right;
                voice.position += voice.step;
                if (voice.position >= voice.frames) voice.position -= voice.frames;
            }
            out[2 * k] = std::fmin(std::fmax(left, -1.0f), 1.0f);
            out[2 * k + 1] = std::fmin(std::fmax(right, -1.0f), 1.0f);
        }
    }

private:
    struct Voice
    {
        const int16_t* data;
        uint32_t frames;
        double position;
        double step;
        float left;
        float right;
    };
    const MixerScene& scene_;
    double rate_;
    std::vector<Voice> voices_;
};

template <class Mixer> void Mix(benchmark::State& state, int voices, uint32_t rate)
{
    const std::vector<std::vector<int16_t>> samples = MakeSamples(rate);
    const MixerScene scene(voices);
    Mixer mixer(scene, rate, samples);
    std::vector<float> out(kPassFrames * 2);
    int pass = 0;
    // Every voice made and the first pass heard, unless nobody hears it.
    mixer.Pass(pass++, out.data());
    const bool silent = std::all_of(out.begin(), out.end(), [](float sample) { return sample == 0.0f; });
    if (silent != std::is_same_v<Mixer, UnheardMixer>)
        return state.SkipWithError(silent ? "the mixer made no sound" : "an unheard mix made a sound");
    for (auto _ : state)
    {
        for (uint32_t p = 0; p < kPassesPerIteration; ++p)
            mixer.Pass(pass++, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double audioSeconds = double(state.iterations()) * kPassesPerIteration * kPassFrames / kOutputRate;
    state.counters["cpu_per_audio_s"] =
        benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

using MixFunction = void (*)(benchmark::State&, int, uint32_t);

// Named "<case>/ours" and "<case>/baseline" for the paired report.
void RegisterPair(const char* what, int voices, uint32_t rate, MixFunction ours, MixFunction baseline)
{
    const std::string name =
        std::string(what) + "/" + std::to_string(voices) + "_voices/" + std::to_string(rate) + "_Hz";
    benchmark::RegisterBenchmark((name + "/ours").c_str(), ours, voices, rate)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/baseline").c_str(), baseline, voices, rate)
        ->Unit(benchmark::kMillisecond);
}

const bool kMixerRegistered = []
{
    for (int voices : {64, 256})
    {
        for (uint32_t rate : {22050u, 44100u})
        {
            RegisterPair("Mix3D", voices, rate, Mix<OurMixer>, Mix<NaiveMixer>);
            RegisterPair("Unheard", voices, rate, Mix<UnheardMixer>, Mix<OurMixer>);
        }
    }
    return true;
}();

} // namespace

RUVEX_BENCHMARK_MAIN();
