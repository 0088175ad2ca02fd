#pragma once
// A decoder knows a sound file's wave format and delivers its PCM bytes on
// request: interleaved samples in the format it reports. The audio device opens
// it once, reads the format and length, then reads the data whole or in slices.
// One thread at a time reads a decoder; GetTime, GetLength, SeekTime and
// SetLoopCount may come from another thread meanwhile.
#include "engine/core/base/krString.h"
#include "platform/audio/AudioFormat.h"

#include <atomic>
#include <cstdint>

// The wave format record of the sound files: always PCM (tag 1), no extra bytes.
using krWaveFormat = audio::WaveFormat;
// The format of a decoder without a valid one: it yields no data.
inline constexpr krWaveFormat kNoWaveFormat{0, 0, 0, 0, 0, 0, 0};

class krSoundDecoder
{
public:
    explicit krSoundDecoder(const krString& file) : file_(file) {}
    krSoundDecoder(const krSoundDecoder&) = delete;
    krSoundDecoder& operator=(const krSoundDecoder&) = delete;
    virtual ~krSoundDecoder() = default;

    // Makes the format and length valid; once, before they are read.
    virtual void Open() {}
    // Fills up to n bytes of buffer and returns how many hold data, never a
    // negative count; the rest of the n bytes holds silence. A request shorter
    // than one sample frame delivers nothing.
    virtual int32_t Read(uint8_t* buffer, int32_t n) = 0;
    // Further passes through the data after the current one; -1 loops for ever.
    virtual void SetLoopCount(int32_t loops) { loopCount_.store(loops, std::memory_order_relaxed); }
    virtual void SeekTime(float seconds) = 0;
    virtual float GetTime() const = 0;
    virtual float GetLength() const = 0;
    // For a decoder that plays by itself; none does.
    virtual void SetVolume(float) {}

    // The resolved path of the file (the device's cache key); empty for the
    // default decoder.
    const krString& GetFile() const { return file_; }
    int32_t GetLoopCount() const { return loopCount_.load(std::memory_order_relaxed); }
    const krWaveFormat& GetFormat() const { return format_; }
    // Bytes of PCM data in one pass.
    uint32_t GetDataLength() const { return dataLength_; }
    // Set when the data ended with no loop left; never cleared. The music player
    // polls it from another thread.
    bool IsFinished() const { return finished_.load(std::memory_order_acquire); }

protected:
    void SetFormat(const krWaveFormat& format, uint32_t dataLength)
    {
        format_ = format;
        dataLength_ = dataLength;
    }
    void SetFinished() { finished_.store(true, std::memory_order_release); }
    // Counts one pass down unless the count is endless; false when none was left.
    bool TakeLoop();

private:
    krString file_;
    std::atomic<int32_t> loopCount_{0};
    krWaveFormat format_ = kNoWaveFormat;
    uint32_t dataLength_ = 0;
    std::atomic<bool> finished_{false};
};

// The silent decoder LoadSound falls back on: one second of 22050 Hz mono
// 16-bit zeros that never ends.
class krDefaultDecoder : public krSoundDecoder
{
public:
    krDefaultDecoder();

    // Zeros for any request size.
    int32_t Read(uint8_t* buffer, int32_t n) override;
    void SetLoopCount(int32_t) override {}
    void SeekTime(float) override {}
    float GetTime() const override { return 0.0f; }
    // The silence never ends, so its length is a long one: 44100 s (the
    // number of its data bytes), over twelve hours of play.
    float GetLength() const override { return 44100.0f; }
};
