/*
 * Shared fixture for mixer tests: the mixer renders into a RecordingSink that the test can read
 * back, and helpers build 16-bit PCM buffers whose samples show their own position. EndLog records
 * buffer-end callbacks, which may arrive on another thread, and MixerTest::Channel pulls one
 * channel out of the recorded output.
 */
#pragma once
// A mixer on a recording sink, and the PCM and callback helpers the mixer
// tests share.
#include "platform/audio/Mixer.h"
#include "tests/support/doubles/RecordingSink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audiotest
{

// Remembers every reported buffer end, and on which thread.
class EndLog final : public audio::VoiceCallback
{
public:
    // Can run on the mixer's thread, so every access to the lists is under the mutex.
    void OnBufferEnd(void* context) override
    {
        std::lock_guard<std::mutex> guard(mutex_);
        contexts_.push_back(reinterpret_cast<uintptr_t>(context));
        threads_.push_back(std::this_thread::get_id());
    }
    // Returns a copy taken under the lock, so a test can inspect it while callbacks keep arriving.
    std::vector<uintptr_t> Contexts() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return contexts_;
    }
    std::vector<std::thread::id> Threads() const
    {
        std::lock_guard<std::mutex> guard(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<uintptr_t> contexts_;
    std::vector<std::thread::id> threads_;
};

// Turns a number into a context pointer, so OnBufferEnd reports can be told apart.
inline void* Tag(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Little-endian bytes of 16-bit samples.
inline std::vector<uint8_t> Pcm16(const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> bytes;
    for (int16_t s : samples)
    {
        // Low byte first, so Pcm16({0x1234}) gives 0x34, 0x12.
        bytes.push_back(uint8_t(uint16_t(s) & 0xFF));
        bytes.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return bytes;
}

// Samples first, first + step, ...: every frame tells where it came from.
inline std::vector<int16_t> Steps(int count, int first = 1, int step = 1)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < count; ++i)
        samples.push_back(int16_t(first + i * step));
    return samples;
}

inline audio::VoiceBuffer BufferOf(const std::vector<uint8_t>& bytes, uintptr_t context = 0)
{
    audio::VoiceBuffer buffer;
    // Points into the vector without copying, so bytes must outlive the buffer and every use of it
    // by the mixer.
    buffer.data = bytes.data();
    buffer.bytes = uint32_t(bytes.size());
    buffer.context = Tag(context);
    return buffer;
}

inline float From16(int sample)
{
    // Scales by 32768, so From16(16384) is 0.5, for comparing with the float samples recorded by
    // the sink.
    return float(sample) / 32768.0f;
}

class MixerTest : public ::testing::Test
{
protected:
    explicit MixerTest(const audio::OutputFormat& format = {})
    {
        // The mixer takes ownership of the sink, so sink_ stays valid only as long as mixer_ does.
        auto sink = std::make_unique<audio::RecordingSink>(format);
        sink_ = sink.get();
        mixer_ = audio::Mixer::Create(std::move(sink));
    }

    audio::SourceVoice* MonoVoice(uint32_t rate = 48000, audio::VoiceCallback* callback = nullptr,
                                  float maxRatio = 2.0f)
    {
        // maxRatio is passed through to CreateSourceVoice with each voice.
        return mixer_->CreateSourceVoice(audio::PcmFormat(1, rate, 16), maxRatio, callback);
    }

    // One output channel of the frames pumped, from the given frame on.
    std::vector<float> Channel(uint32_t channel, size_t fromFrame = 0) const
    {
        const uint32_t channels = mixer_->Format().channels;
        std::vector<float> samples;
        const std::vector<float>& all = sink_->Recorded();
        // The recording is interleaved, so reading starts at fromFrame × channels + channel and
        // steps by the channel count.
        for (size_t i = fromFrame * channels + channel; i < all.size(); i += channels)
            samples.push_back(all[i]);
        return samples;
    }

    audio::RecordingSink* sink_ = nullptr;
    std::unique_ptr<audio::Mixer> mixer_;
};

} // namespace audiotest
