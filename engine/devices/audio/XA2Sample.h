#pragma once
// Decoded sound data shared by every sound made from the same file, and the
// holder through which sounds and voices count their use of it.
#include "engine/devices/audio/krSoundDecoder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class XA2Housekeeping;

class XA2Sample
{
public:
    XA2Sample(XA2Housekeeping& housekeeping, const krWaveFormat& format, std::vector<uint8_t> data);
    // Releases the data if that has not happened yet.
    ~XA2Sample();
    XA2Sample(const XA2Sample&) = delete;
    XA2Sample& operator=(const XA2Sample&) = delete;

    // Hands the data to the housekeeping thread, which frees it; voices that
    // could still read it are destroyed before that happens.
    void Release();

    const krWaveFormat& Format() const { return format_; }
    uint8_t* Data() { return data_.data(); }
    uint32_t Size() const { return uint32_t(data_.size()); }
    // Sounds and voices that use the sample; evictable at 0.
    int32_t References() const { return references_.load(std::memory_order_acquire); }

private:
    friend class XA2SampleRef;

    XA2Housekeeping& housekeeping_;
    krWaveFormat format_;
    std::vector<uint8_t> data_;
    std::atomic<int32_t> references_{0};
};

// A counted use of a sample; it never deletes the sample.
class XA2SampleRef
{
public:
    XA2SampleRef() = default;
    explicit XA2SampleRef(XA2Sample* sample) { Set(sample); }
    ~XA2SampleRef() { Reset(); }
    XA2SampleRef(const XA2SampleRef&) = delete;
    XA2SampleRef& operator=(const XA2SampleRef&) = delete;

    void Set(XA2Sample* sample);
    void Reset();
    XA2Sample* Get() const { return sample_; }
    XA2Sample* operator->() const { return sample_; }
    explicit operator bool() const { return sample_ != nullptr; }

private:
    XA2Sample* sample_ = nullptr;
};

// A new sample from an opened decoder. Whole: the decoder is read, one pass
// without looping, until the data is full or it delivers nothing, and the
// sample grows with what arrives, so a length the file only claims costs
// nothing. Streamed: one second of silence, the ring the stream thread fills.
std::unique_ptr<XA2Sample> DecodeSample(XA2Housekeeping& housekeeping, krSoundDecoder& decoder,
                                        bool streamed);
