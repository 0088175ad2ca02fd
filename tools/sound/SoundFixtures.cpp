/*
 * Builds named sound files for decoder tests. The WAV files each change one field of a short
 * tone's layout; Ogg files are encoded, then cut or damaged at page starts found by scanning the
 * bytes. MP3 files are encoded whole and cut, and pseudo-random bytes under each extension round
 * out the set.
 */
#include "tools/sound/SoundFixtures.h"

#include <functional>

namespace sound
{

namespace
{

// The shared short tone, so the damaged WAV files differ from pcm16_mono_22050.wav only in the
// field they change.
const Tone kShortTone{22050, 1, 0.25, 440.0, 0.5};

// The change is applied to a fresh layout before writing, so any length or size it sets is written
// as given.
Bytes Wav(const std::function<void(WavLayout&)>& change)
{
    WavLayout layout = ToneWav(kShortTone);
    change(layout);
    return WriteWav(layout);
}

} // namespace

Bytes RandomBytes(size_t count, uint32_t seed)
{
    Bytes bytes(count);
    uint32_t state = seed;
    for (uint8_t& byte : bytes)
    {
        // A linear congruential step modulo 2^32 through unsigned wraparound; only the top byte is
        // kept, since the low bits of such a generator repeat quickly. Seed 1 gives state
        // 1015568748 and a first byte of 60.
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

std::vector<size_t> OggPageStarts(const Bytes& ogg)
{
    std::vector<size_t> starts;
    // Any "OggS" run counts, including one that falls inside page data; inputs under 4 bytes give
    // none.
    for (size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (ogg[i] == 'O' && ogg[i + 1] == 'g' && ogg[i + 2] == 'g' && ogg[i + 3] == 'S') starts.push_back(i);
    return starts;
}

std::vector<NamedSound> WavFixtures()
{
    return {
        {"pcm16_stereo_44100.wav", WriteWav(ToneWav({44100, 2, 0.25, 440.0, 0.5}))},
        {"pcm16_mono_22050.wav", WriteWav(ToneWav(kShortTone))},
        {"pcm8_mono_11025.wav", WriteWav(ToneWav({11025, 1, 0.25, 440.0, 0.5}, 8))},
        {"fmt_size_18.wav", Wav([](WavLayout& s) { s.fmtSize = 18; })},
        {"list_before_data.wav", Wav([](WavLayout& s) { s.listBeforeData = true; })},
        {"junk_9999_before_fmt.wav", Wav([](WavLayout& s) { s.junkBeforeFmt = 9999; })},
        {"junk_10001_before_fmt.wav", Wav([](WavLayout& s) { s.junkBeforeFmt = 10001; })},
        {"format_tag_3.wav", Wav([](WavLayout& s) { s.formatTag = 3; })},
        {"format_tag_fffe.wav", Wav(
                                    [](WavLayout& s)
                                    {
                                        s.formatTag = 0xFFFE;
                                        s.fmtSize = 40;
                                    })},
        {"data_length_past_end.wav",
         Wav([](WavLayout& s) { s.dataLength = uint32_t(s.data.size() + 1000); })},
        {"data_length_7fffffff.wav", Wav([](WavLayout& s) { s.dataLength = 0x7FFFFFFF; })},
        {"data_length_0.wav", Wav([](WavLayout& s) { s.dataLength = 0; })},
        {"channels_0.wav", Wav([](WavLayout& s) { s.channels = 0; })},
        {"rate_0.wav", Wav([](WavLayout& s) { s.samplesPerSec = 0; })},
        {"avg_bytes_0.wav", Wav([](WavLayout& s) { s.avgBytesPerSec = 0; })},
        {"block_align_0.wav", Wav([](WavLayout& s) { s.blockAlign = 0; })},
        {"block_align_3.wav", Wav([](WavLayout& s) { s.blockAlign = 3; })},
        {"bits_24.wav", Wav([](WavLayout& s) { s.bitsPerSample = 24; })},
        {"no_riff.wav", Wav([](WavLayout& s) { s.riff = "RIFX"; })},
        {"no_wave.wav", Wav([](WavLayout& s) { s.wave = "AVI "; })},
        {"empty.wav", {}},
    };
}

std::vector<NamedSound> OggFixtures()
{
    const Bytes tone = EncodeOgg({22050, 1, 1.5, 440.0, 0.5});
    // Long enough for three pages of audio.
    const Bytes longTone = EncodeOgg({22050, 1, 10.0, 440.0, 0.5});
    const std::vector<size_t> pages = OggPageStarts(longTone);
    // With no page found the last start is 0, and the truncated audio file keeps only the first
    // 100 bytes.
    const size_t lastPage = pages.empty() ? 0 : pages.back();
    Bytes damaged = longTone;
    // An audio page with audio on both sides whose body no longer matches its
    // checksum is dropped, which leaves a gap in the data.
    if (pages.size() >= 5) damaged[pages[pages.size() - 2] + 200] ^= 0xFF;
    // The bytes before the third page start count as the header size; with fewer than three pages
    // it is 0 and the cut file is empty.
    const size_t headerBytes = pages.size() >= 3 ? pages[2] : 0;
    return {
        {"tone_mono_22050.ogg", tone},
        {"tone_stereo_44100.ogg", EncodeOgg({44100, 2, 0.5, 440.0, 0.5})},
        {"no_samples.ogg", EncodeOgg({22050, 1, 0.0, 440.0, 0.5})},
        {"damaged_middle_page.ogg", damaged},
        {"truncated_in_audio.ogg", Bytes(longTone.begin(), longTone.begin() + lastPage + 100)},
        {"truncated_in_headers.ogg", Bytes(longTone.begin(), longTone.begin() + headerBytes * 2 / 3)},
        {"random.ogg", RandomBytes(4096, 1)},
        {"wav_named.ogg", WriteWav(ToneWav(kShortTone))},
    };
}

std::vector<NamedSound> Mp3Fixtures()
{
    // This tone serves both the first fixture and the half-length cut below.
    const Bytes tone = EncodeMp3({22050, 1, 1.0, 440.0, 0.5});
    return {
        {"tone_mono_22050.mp3", tone},
        {"tone_stereo_44100.mp3", EncodeMp3({44100, 2, 0.5, 440.0, 0.5}, 128)},
        {"truncated.mp3", Bytes(tone.begin(), tone.begin() + tone.size() / 2)},
        {"random.mp3", RandomBytes(4096, 2)},
        {"id3_tag_only.mp3", Id3TagOnly()},
    };
}

} // namespace sound
