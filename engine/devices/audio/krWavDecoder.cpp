#include "engine/devices/audio/krWavDecoder.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/io/krFile.h"

#include <algorithm>
#include <cstring>

namespace
{

// How far each letter of "fmt " is looked for after the previous one.
constexpr int kChunkSearchLimit = 10000;

bool ReadTag(krReadStream& stream, const char* tag)
{
    bool match = true;
    for (int i = 0; i < 4; ++i)
        match = (uint8_t(stream.ReadInt8()) == uint8_t(tag[i])) && match;
    return match;
}

// Not finding the letter is no error: parsing goes on where the search stopped.
void SearchByte(krReadStream& stream, uint8_t wanted)
{
    for (int i = 0; i < kChunkSearchLimit; ++i)
    {
        // Past the end every byte reads as 0, which no letter is.
        if (stream.Tell() >= stream.GetSize()) return;
        if (uint8_t(stream.ReadInt8()) == wanted) return;
    }
}

bool IsPlayablePcm(const krWaveFormat& f)
{
    return f.channels != 0 && f.samplesPerSecond != 0 && f.averageBytesPerSecond != 0 &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.blockAlign == uint32_t(f.channels) * f.bitsPerSample / 8;
}

} // namespace

krWavDecoder::krWavDecoder(const krString& file, std::unique_ptr<krReadStream> stream)
    : krSoundDecoder(file), stream_(std::move(stream))
{
}

void krWavDecoder::Open()
{
    std::lock_guard guard(lock_);
    if (opened_) return;
    opened_ = true;
    if (!stream_) stream_ = OpenFileRead(GetFile());
    if (const char* failure = ParseHeader())
    {
        krConsoleHub::Printf(failure, GetFile());
        SetFormat(kNoWaveFormat, 0);
    }
    position_ = 0;
    SetLoopCount(1);
}

const char* krWavDecoder::ParseHeader()
{
    krReadStream& stream = *stream_;
    if (!ReadTag(stream, "RIFF")) return "%ls is not an audiofile";
    stream.ReadInt32();
    if (!ReadTag(stream, "WAVE")) return "%ls is not a wave file";
    for (char letter : {'f', 'm', 't', ' '})
        SearchByte(stream, uint8_t(letter));
    if (stream.ReadInt32() != 16) return "%ls has an invalid header";

    krWaveFormat format;
    format.formatTag = uint16_t(stream.ReadInt16());
    if (format.formatTag != 1) return "%ls doesn't have PCM encoding";
    format.channels = uint16_t(stream.ReadInt16());
    format.samplesPerSecond = uint32_t(stream.ReadInt32());
    format.averageBytesPerSecond = uint32_t(stream.ReadInt32());
    format.blockAlign = uint16_t(stream.ReadInt16());
    format.bitsPerSample = uint16_t(stream.ReadInt16());
    // Fields the output could not play, or that would divide by zero in the times.
    if (!IsPlayablePcm(format)) return "%ls has an invalid header";
    if (!ReadTag(stream, "data")) return "%ls has no data";

    const uint32_t claimed = uint32_t(stream.ReadInt32());
    dataStart_ = stream.Tell();
    // A length past the end of the file would make callers allocate for bytes that
    // are not there; whole frames only, so that every pass starts on a frame.
    const int64_t left = std::max<int64_t>(int64_t(stream.GetSize()) - dataStart_, 0);
    uint32_t length = uint32_t(std::min<int64_t>(claimed, left));
    length -= length % format.blockAlign;
    SetFormat(format, length);
    return nullptr;
}

int32_t krWavDecoder::Read(uint8_t* buffer, int32_t n)
{
    if (n <= 0) return 0;
    std::lock_guard guard(lock_);
    FillSilence(buffer, n);
    const uint16_t frame = GetFormat().blockAlign;
    if (frame == 0 || n < frame) return 0;

    int32_t delivered = 0;
    bool restarted = false;
    while (delivered < n)
    {
        const uint32_t left = GetDataLength() - position_;
        const int32_t take = int32_t(std::min<uint32_t>(left, uint32_t(n - delivered)));
        if (take > 0)
        {
            stream_->Read(buffer + delivered, take);
            position_ += uint32_t(take);
            delivered += take;
        }
        // A pass that delivers nothing would loop for ever.
        if (delivered == n || (restarted && take == 0)) break;
        if (!TakeLoop()) break;
        SeekTo(0);
        restarted = true;
    }
    return delivered;
}

void krWavDecoder::SeekTime(float seconds)
{
    std::lock_guard guard(lock_);
    if (!stream_ || GetFormat().blockAlign == 0) return;
    const float bytes = seconds * float(GetFormat().averageBytesPerSecond);
    uint32_t position = 0;
    if (bytes >= float(GetDataLength()))
        position = GetDataLength();
    else if (bytes > 0.0f)
        position = uint32_t(bytes);
    SeekTo(position - position % GetFormat().blockAlign);
}

float krWavDecoder::GetTime() const
{
    std::lock_guard guard(lock_);
    const uint32_t rate = GetFormat().averageBytesPerSecond;
    return rate == 0 ? 0.0f : float(position_) / float(rate);
}

float krWavDecoder::GetLength() const
{
    std::lock_guard guard(lock_);
    const uint32_t rate = GetFormat().averageBytesPerSecond;
    return rate == 0 ? 0.0f : float(GetDataLength()) / float(rate);
}

void krWavDecoder::SeekTo(uint32_t position)
{
    position_ = position;
    stream_->Seek(dataStart_ + int32_t(position), krStream::FromStart);
}

void krWavDecoder::FillSilence(uint8_t* buffer, int32_t n) const
{
    // 8-bit samples are unsigned: their silence is the middle value.
    std::memset(buffer, GetFormat().bitsPerSample == 8 ? 0x80 : 0, size_t(n));
}
