#include "platform/audio/SdlSink.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace audio
{

namespace
{

// About 10 ms a period: short enough for effects, long enough to never starve.
Uint16 PeriodFrames(int rate)
{
    Uint16 frames = 64;
    while (frames < 4096 && frames * 100 < rate)
        frames = Uint16(frames * 2);
    return frames;
}

class SdlSink final : public Sink
{
public:
    ~SdlSink() override
    {
        Stop();
        if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open(std::string& error)
    {
        // The program handles its own stop signals (service mode).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            error = SDL_GetError();
            return false;
        }
        subsystemStarted_ = true;
        SDL_AudioSpec native{};
        const bool knowsNative = SDL_GetDefaultAudioInfo(nullptr, &native, 0) == 0;
        const bool nativeRateFits =
            knowsNative && native.freq >= int(kMinSampleRate) && native.freq <= int(kMaxSampleRate);
        SDL_AudioSpec wanted{};
        wanted.freq = nativeRateFits ? native.freq : 48000;
        wanted.channels =
            Uint8(knowsNative && native.channels > 0 ? std::min<int>(native.channels, kMaxChannels) : 2);
        wanted.format = AUDIO_F32SYS;
        wanted.samples = PeriodFrames(wanted.freq);
        wanted.callback = &SdlSink::Fill;
        wanted.userdata = this;
        // The device's own rate and channels when known, so that SDL has nothing
        // to convert; otherwise SDL converts to whatever the device takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ == 0)
        {
            error = SDL_GetError();
            return false;
        }
        // SDL's dummy output throws every sample away.
        const char* driver = SDL_GetCurrentAudioDriver();
        heard_ = !driver || std::strcmp(driver, "dummy") != 0;
        format_.sampleRate = uint32_t(wanted.freq);
        format_.channels = wanted.channels;
        format_.channelMask = DefaultChannelMask(wanted.channels);
        return true;
    }

    const OutputFormat& Format() const override { return format_; }
    bool Heard() const override { return heard_; }

    void Start(MixSource& source) override
    {
        if (device_ == 0) return;
        source_ = &source;
        SDL_PauseAudioDevice(device_, 0);
    }

    // Closing joins SDL's audio thread, so no callback runs afterwards.
    void Stop() override
    {
        if (device_ != 0) SDL_CloseAudioDevice(device_);
        device_ = 0;
    }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes)
    {
        auto* sink = static_cast<SdlSink*>(self);
        const uint32_t frameBytes = sink->format_.channels * sizeof(float);
        sink->source_->Render(reinterpret_cast<float*>(stream), uint32_t(bytes) / frameBytes);
    }

    OutputFormat format_;
    SDL_AudioDeviceID device_ = 0;
    bool subsystemStarted_ = false;
    bool heard_ = true;
    MixSource* source_ = nullptr;
};

} // namespace

std::unique_ptr<Sink> OpenSdlSink(std::string& error)
{
    auto sink = std::make_unique<SdlSink>();
    if (!sink->Open(error)) return nullptr;
    return sink;
}

} // namespace audio
