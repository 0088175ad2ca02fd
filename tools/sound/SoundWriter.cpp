/*
 * Builds sine-tone samples and lays out WAV and ID3 files in memory, and measures a decoded
 * channel. Sine16 and Sine8 call SineAt for each frame and then each channel within it, so the
 * samples come out interleaved. ToneWav wraps those samples in a WavLayout, and WriteWav writes
 * that layout little-endian, field by field, patching the RIFF size once every byte is known.
 * Measure reads interleaved 16-bit samples such as Sine16 makes and returns their RMS and
 * sign-change rate.
 */
#include "tools/sound/SoundWriter.h"

#include <cmath>
#include <numbers>

namespace sound
{

namespace
{

void Put(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

void Put16(Bytes& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(Bytes& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

size_t FrameCount(const Tone& tone)
{
    // Rounds to the nearest frame: 1.0 s at 22050 Hz gives 22050 frames, while 0.00002 s gives
    // 0.441, which rounds to 0, so the tone has no samples.
    return size_t(std::llround(tone.seconds * tone.rate));
}

// Value in [-1, 1] of channel c at frame i.
double SineAt(const Tone& tone, size_t i, uint16_t c)
{
    // Channel c runs at frequency × (c + 1), so with 440 Hz channel 1 runs at 880 Hz; the phase is
    // in radians.
    const double phase = 2.0 * std::numbers::pi * tone.frequency * (c + 1) * double(i) / tone.rate;
    return tone.amplitude * std::sin(phase);
}

} // namespace

std::vector<int16_t> Sine16(const Tone& tone)
{
    std::vector<int16_t> samples;
    samples.reserve(FrameCount(tone) * tone.channels);
    for (size_t i = 0; i < FrameCount(tone); ++i)
        for (uint16_t c = 0; c < tone.channels; ++c)
            samples.push_back(int16_t(std::lround(SineAt(tone, i, c) * 32767.0)));
    return samples;
}

Bytes Sine8(const Tone& tone)
{
    Bytes samples;
    for (size_t i = 0; i < FrameCount(tone); ++i)
        for (uint16_t c = 0; c < tone.channels; ++c)
            samples.push_back(uint8_t(128 + std::lround(SineAt(tone, i, c) * 127.0)));
    return samples;
}

Bytes ToBytes(const std::vector<int16_t>& samples)
{
    Bytes bytes;
    bytes.reserve(samples.size() * 2);
    for (int16_t sample : samples)
        Put16(bytes, uint16_t(sample));
    return bytes;
}

Bytes WriteWav(const WavLayout& layout)
{
    // An unset blockAlign is channels × bits / 8: stereo 16-bit gives 4 and mono 8-bit gives 1.
    const uint16_t blockAlign =
        layout.blockAlign.value_or(uint16_t(layout.channels * layout.bitsPerSample / 8));
    Bytes out;
    Put(out, layout.riff);
    Put32(out, 0); // the RIFF size, patched below
    Put(out, layout.wave);
    // These zero bytes belong to no chunk, so a reader walking chunks meets them where it expects
    // a chunk id.
    out.insert(out.end(), layout.junkBeforeFmt, 0);
    Put(out, "fmt ");
    Put32(out, layout.fmtSize);
    Put16(out, layout.formatTag);
    Put16(out, layout.channels);
    Put32(out, layout.samplesPerSec);
    // When unset, this is samplesPerSec × blockAlign: 22050 × 2 = 44100 for mono 16-bit.
    Put32(out, layout.avgBytesPerSec.value_or(layout.samplesPerSec * blockAlign));
    Put16(out, blockAlign);
    Put16(out, layout.bitsPerSample);
    // A fmtSize above 16 adds zero bytes, so the extra-size field reads 0. A fmtSize below 16
    // still writes all 16 standard bytes, so the declared size and the real size differ.
    if (layout.fmtSize > 16) out.insert(out.end(), layout.fmtSize - 16, 0);
    if (layout.listBeforeData)
    {
        Put(out, "LIST");
        // The size 12 covers "INFO", the "ISFT" id and its zero length field.
        Put32(out, 12);
        Put(out, "INFOISFT");
        Put32(out, 0);
    }
    Put(out, layout.dataTag);
    // dataLength may claim more or fewer bytes than data holds, but all of data is always written.
    Put32(out, layout.dataLength.value_or(uint32_t(layout.data.size())));
    out.insert(out.end(), layout.data.begin(), layout.data.end());
    // The RIFF size counts every byte after the tag and the size field itself. The patch at offset
    // 4 lands on that field only when riff is four characters long.
    const uint32_t riffSize = uint32_t(out.size() - 8);
    for (int i = 0; i < 4; ++i)
        out[4 + i] = uint8_t(riffSize >> (8 * i));
    return out;
}

WavLayout ToneWav(const Tone& tone, uint16_t bits)
{
    WavLayout layout;
    layout.channels = tone.channels;
    layout.samplesPerSec = tone.rate;
    layout.bitsPerSample = bits;
    // Only 8 selects Sine8; any other value writes 16-bit sample bytes, while bitsPerSample still
    // records the value given.
    layout.data = bits == 8 ? Sine8(tone) : ToBytes(Sine16(tone));
    return layout;
}

Bytes Id3TagOnly()
{
    Bytes frame;
    Put(frame, "TIT2");
    // Put32 writes little-endian, so 0x05000000 comes out as 00 00 00 05. The 5 covers the
    // encoding byte plus "Tone".
    Put32(frame, 0x05000000); // size 5, big-endian
    Put16(frame, 0);
    frame.push_back(0); // Latin-1
    Put(frame, "Tone");
    Bytes out;
    Put(out, "ID3");
    // Version 3.0, then a flags byte of 0.
    out.insert(out.end(), {3, 0, 0});
    const uint32_t size = uint32_t(frame.size());
    // Seven bits per byte, most significant first.
    for (int shift = 21; shift >= 0; shift -= 7)
        out.push_back(uint8_t((size >> shift) & 0x7F));
    out.insert(out.end(), frame.begin(), frame.end());
    return out;
}

ChannelMeasure Measure(const int16_t* samples, size_t frames, uint16_t channels, uint16_t channel,
                       uint32_t rate)
{
    ChannelMeasure measure;
    // With no frames or a rate of 0, both measures stay 0 and nothing is divided by zero.
    if (frames == 0 || rate == 0) return measure;
    double sum = 0.0;
    int crossings = 0;
    int previousSign = 0;
    for (size_t i = 0; i < frames; ++i)
    {
        const double value = samples[i * channels + channel] / 32768.0;
        sum += value * value;
        const int sign = value > 0.0 ? 1 : value < 0.0 ? -1 : 0;
        // A zero sample keeps the last sign, so +, 0, - counts as one crossing; the first nonzero
        // sample only sets previousSign.
        if (sign != 0)
        {
            crossings += previousSign != 0 && sign != previousSign;
            previousSign = sign;
        }
    }
    measure.rms = std::sqrt(sum / double(frames));
    // A 440 Hz sine over 22050 frames at 22050 Hz changes sign about 880 times, which gives about
    // 880 per second.
    measure.crossingsPerSecond = crossings * double(rate) / double(frames);
    return measure;
}

} // namespace sound
