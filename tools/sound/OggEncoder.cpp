/*
 * Encodes a generated sine tone to Ogg Vorbis in memory with libvorbis and libogg. OggEncoder
 * holds the encoder state and collects every finished page in out. EncodeOgg must call
 * WriteHeaders first, then feed samples in chunks with Drain after each, then call Finish. If VBR
 * set-up fails, ready stays false and EncodeOgg returns an empty buffer.
 */
#include "tools/sound/SoundWriter.h"

#include <vorbis/vorbisenc.h>

namespace sound
{

namespace
{

// The encoder's state, freed in the reverse order of its set-up.
struct OggEncoder
{
    explicit OggEncoder(const Tone& tone, float quality)
    {
        vorbis_info_init(&info);
        // ready decides whether the later states are built here and cleared in the destructor.
        ready = vorbis_encode_init_vbr(&info, tone.channels, long(tone.rate), quality) == 0;
        // The comment is set up even on failure, because the destructor clears it and info
        // unconditionally.
        vorbis_comment_init(&comment);
        if (!ready) return;
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        // A fixed serial number keeps the output the same from run to run.
        ogg_stream_init(&stream, 0x5EED);
    }
    ~OggEncoder()
    {
        if (ready)
        {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    void WriteHeaders()
    {
        ogg_packet header, comments, codebooks;
        // The three header packets must enter the stream before any audio packet.
        vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        // The audio starts on a page of its own.
        ogg_page page;
        // Flushing forces out a page even when it is not full.
        while (ogg_stream_flush(&stream, &page))
            Append(page);
    }

    void Drain()
    {
        // Each ready block is analysed and handed to bitrate management, which may release zero or
        // more packets.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                // pageout returns only full pages; the rest waits in the stream for more packets
                // or for Finish.
                while (ogg_stream_pageout(&stream, &page))
                    Append(page);
            }
        }
    }

    void Finish()
    {
        // Writing 0 samples marks the end, so the remaining buffered samples are analysed and the
        // last packet is flagged as the end of the stream.
        vorbis_analysis_wrote(&dsp, 0);
        Drain();
        ogg_page page;
        while (ogg_stream_flush(&stream, &page))
            Append(page);
    }

    void Append(const ogg_page& page)
    {
        // A page is stored as its header bytes followed by its body bytes.
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    }

    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    bool ready = false;
    Bytes out;
};

} // namespace

Bytes EncodeOgg(const Tone& tone, float quality)
{
    OggEncoder encoder(tone, quality);
    if (!encoder.ready) return {};
    encoder.WriteHeaders();
    const std::vector<int16_t> samples = Sine16(tone);
    // A frame is one sample per channel, taken from the interleaved 16-bit samples.
    const size_t frames = samples.size() / tone.channels;
    constexpr size_t kChunk = 1024;
    // Chunks are 1024 frames, with the last one shorter: 2500 frames go in as 1024, 1024 and 452.
    for (size_t start = 0; start < frames; start += kChunk)
    {
        const size_t count = std::min(kChunk, frames - start);
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, int(count));
        for (size_t i = 0; i < count; ++i)
            for (uint16_t c = 0; c < tone.channels; ++c)
                buffer[c][i] = samples[(start + i) * tone.channels + c] / 32768.0f;
        vorbis_analysis_wrote(&encoder.dsp, int(count));
        // Draining after each chunk turns finished pages into bytes as the encoding goes.
        encoder.Drain();
    }
    encoder.Finish();
    return encoder.out;
}

} // namespace sound
