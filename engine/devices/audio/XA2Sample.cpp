#include "engine/devices/audio/XA2Sample.h"

#include "engine/devices/audio/XA2Housekeeping.h"

#include <algorithm>

namespace
{
// Bytes asked of the decoder per read while a whole sample is decoded.
constexpr uint32_t kDecodeChunk = 64 * 1024;
// One second of the richest format the mixer plays: a file header cannot ask
// for a larger stream ring.
constexpr uint32_t kMaxStreamRing = audio::kMaxSampleRate * audio::kMaxChannels * 2;
} // namespace

XA2Sample::XA2Sample(XA2Housekeeping& housekeeping, const krWaveFormat& format, std::vector<uint8_t> data)
    : housekeeping_(housekeeping), format_(format), data_(std::move(data))
{
}

XA2Sample::~XA2Sample()
{
    Release();
}

void XA2Sample::Release()
{
    if (!data_.empty()) housekeeping_.DeferFree(std::move(data_));
    data_ = {};
}

void XA2SampleRef::Set(XA2Sample* sample)
{
    if (sample) sample->references_.fetch_add(1, std::memory_order_acq_rel);
    Reset();
    sample_ = sample;
}

void XA2SampleRef::Reset()
{
    if (sample_) sample_->references_.fetch_sub(1, std::memory_order_acq_rel);
    sample_ = nullptr;
}

namespace
{

// Reads up to limit bytes in chunks, so that memory follows the data that
// really arrives.
std::vector<uint8_t> ReadWhole(krSoundDecoder& decoder, uint32_t limit)
{
    std::vector<uint8_t> bytes;
    const uint16_t frame = std::max<uint16_t>(decoder.GetFormat().blockAlign, 1);
    while (bytes.size() < limit)
    {
        const size_t at = bytes.size();
        uint32_t want = std::min<uint32_t>(kDecodeChunk, limit - uint32_t(at));
        want -= want % frame;
        if (want == 0) break;
        bytes.resize(at + want);
        const int32_t got = decoder.Read(bytes.data() + at, int32_t(want));
        bytes.resize(at + size_t(std::clamp(got, 0, int32_t(want))));
        if (got <= 0) break;
    }
    return bytes;
}

} // namespace

std::unique_ptr<XA2Sample> DecodeSample(XA2Housekeeping& housekeeping, krSoundDecoder& decoder, bool streamed)
{
    const krWaveFormat& format = decoder.GetFormat();
    if (streamed)
        return std::make_unique<XA2Sample>(
            housekeeping, format,
            std::vector<uint8_t>(std::min(format.averageBytesPerSecond, kMaxStreamRing)));
    // One pass: a looping decoder would fill a short file's tail with its start.
    decoder.SetLoopCount(0);
    return std::make_unique<XA2Sample>(housekeeping, format, ReadWhole(decoder, decoder.GetDataLength()));
}
