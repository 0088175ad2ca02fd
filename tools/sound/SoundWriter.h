#pragma once
// Sound files for tests and seeds, made from synthetic sines: WAV written field by
// field (with every damage a reader must survive), Ogg Vorbis through libvorbisenc
// and MP3 through libmp3lame. Everything is built in memory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sound
{

using Bytes = std::vector<uint8_t>;

struct Tone
{
    uint32_t rate = 22050;
    uint16_t channels = 1;
    double seconds = 1.0;
    // Channel c sounds at frequency × (c + 1), so that channels can be told apart.
    double frequency = 440.0;
    double amplitude = 0.5;
};

// Interleaved 16-bit samples of the tone.
std::vector<int16_t> Sine16(const Tone& tone);
// The same as unsigned 8-bit samples.
Bytes Sine8(const Tone& tone);
// Little-endian bytes of 16-bit samples.
Bytes ToBytes(const std::vector<int16_t>& samples);

// A WAV file, field by field. Unset optional fields take the consistent value.
struct WavLayout
{
    std::string riff = "RIFF";
    std::string wave = "WAVE";
    // Zero bytes between "WAVE" and "fmt ".
    uint32_t junkBeforeFmt = 0;
    // Past 16 the chunk holds the extra-size field (0) and zero bytes.
    uint32_t fmtSize = 16;
    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t samplesPerSec = 22050;
    std::optional<uint32_t> avgBytesPerSec;
    std::optional<uint16_t> blockAlign;
    uint16_t bitsPerSample = 16;
    // A "LIST" chunk between the format and the data.
    bool listBeforeData = false;
    std::string dataTag = "data";
    // The data length field; by default the size of data.
    std::optional<uint32_t> dataLength;
    Bytes data;
};

Bytes WriteWav(const WavLayout& layout);
// A valid PCM WAV of the tone (bits 8 or 16).
WavLayout ToneWav(const Tone& tone, uint16_t bits = 16);

// Empty on failure. Quality from -0.1 to 1.0; no samples gives a stream with
// headers only.
Bytes EncodeOgg(const Tone& tone, float quality = 0.1f);
Bytes EncodeMp3(const Tone& tone, int kilobitsPerSecond = 64);
// An ID3v2 tag with one text frame and no audio after it.
Bytes Id3TagOnly();

// Measures of one channel of 16-bit interleaved samples.
struct ChannelMeasure
{
    double rms = 0.0;
    // Sign changes per second: twice the frequency of a sine.
    double crossingsPerSecond = 0.0;
};
ChannelMeasure Measure(const int16_t* samples, size_t frames, uint16_t channels, uint16_t channel,
                       uint32_t rate);

} // namespace sound
