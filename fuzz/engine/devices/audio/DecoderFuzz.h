#pragma once
// What every sound decoder must do with any input: a format that is either the
// zero one or playable PCM, whole frames of data, reads that never deliver
// more than asked or a negative count and always end, and finite times.
#include "engine/devices/audio/krSoundDecoder.h"
#include "fuzz/support/FuzzCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz
{

// A pass is cut this far past the data length (the MP3 decoder never ends) and
// at most at the limit: the decoders are what is fuzzed, not long reads.
constexpr int64_t kBytesPastTheEnd = 1 << 16;
constexpr int64_t kMaxBytesPerPass = 1 << 20;

inline void CheckDecoder(krSoundDecoder& decoder, const uint8_t* data, size_t size)
{
    decoder.Open();
    const krWaveFormat& f = decoder.GetFormat();
    if (f.blockAlign == 0)
    {
        FUZZ_CHECK(f.averageBytesPerSecond == 0 && decoder.GetDataLength() == 0);
        FUZZ_CHECK(decoder.GetLength() == 0.0f);
    }
    else
    {
        FUZZ_CHECK(f.formatTag == 1 && f.channels > 0 && f.averageBytesPerSecond > 0);
        FUZZ_CHECK(f.bitsPerSample == 8 || f.bitsPerSample == 16);
        FUZZ_CHECK(f.blockAlign == f.channels * f.bitsPerSample / 8);
        FUZZ_CHECK(decoder.GetDataLength() % f.blockAlign == 0);
    }
    FUZZ_CHECK(std::isfinite(decoder.GetLength()) && decoder.GetLength() >= 0.0f);

    // Request sizes, loop counts and seek times steered by the input itself.
    const uint8_t steer = size > 0 ? data[size / 2] : 0;
    std::vector<uint8_t> buffer(4096);
    decoder.SetLoopCount(steer & 1 ? -1 : 1);
    for (int i = 0; i < 6; ++i)
    {
        const int32_t n = int32_t((steer * 37u + uint32_t(i) * 911u) % buffer.size());
        const int32_t got = decoder.Read(buffer.data(), n);
        FUZZ_CHECK(got >= 0 && got <= n);
    }
    decoder.SeekTime(float(steer) / 64.0f);
    FUZZ_CHECK(std::isfinite(decoder.GetTime()) && decoder.GetTime() >= 0.0f);

    decoder.SetLoopCount(0);
    const int64_t limit = std::min(int64_t(decoder.GetDataLength()) + kBytesPastTheEnd, kMaxBytesPerPass);
    int64_t total = 0;
    for (int32_t got = 1; got > 0 && total < limit;)
    {
        got = decoder.Read(buffer.data(), int32_t(buffer.size()));
        FUZZ_CHECK(got >= 0 && got <= int32_t(buffer.size()));
        total += got;
    }
}

} // namespace fuzz
