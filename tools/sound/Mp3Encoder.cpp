#include "tools/sound/SoundWriter.h"

#include <lame.h>

#include <algorithm>

namespace sound
{

Bytes EncodeMp3(const Tone& tone, int kilobitsPerSecond)
{
    lame_global_flags* lame = lame_init();
    if (!lame) return {};
    lame_set_num_channels(lame, tone.channels);
    lame_set_in_samplerate(lame, int(tone.rate));
    lame_set_out_samplerate(lame, int(tone.rate));
    lame_set_brate(lame, kilobitsPerSecond);
    lame_set_mode(lame, tone.channels == 1 ? MONO : JOINT_STEREO);
    // The info frame carries the encoder's delay and padding, so that decoders
    // give back exactly the samples that went in.
    lame_set_bWriteVbrTag(lame, 1);
    lame_set_write_id3tag_automatic(lame, 0);
    Bytes out;
    if (lame_init_params(lame) >= 0 && tone.channels >= 1 && tone.channels <= 2)
    {
        std::vector<int16_t> samples = Sine16(tone);
        const int frames = int(samples.size() / tone.channels);
        out.resize(size_t(frames) * 5 / 4 + 7200 + 2 * 7200);
        int written = 0;
        if (tone.channels == 2)
            written =
                lame_encode_buffer_interleaved(lame, samples.data(), frames, out.data(), int(out.size()));
        else
            written =
                lame_encode_buffer(lame, samples.data(), samples.data(), frames, out.data(), int(out.size()));
        if (written >= 0)
        {
            const int flushed = lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
            out.resize(size_t(written + std::max(flushed, 0)));
            // The first frame was written blank; now that the length is known it
            // becomes the info frame.
            uint8_t tag[2048];
            const size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
            if (tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
        }
        else
            out.clear();
    }
    lame_close(lame);
    return out;
}

} // namespace sound
