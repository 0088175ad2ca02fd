/*
 * Writes a lossless test clip. WriteClip makes a ClipEncoder whose Write opens a Matroska output
 * and describes the stream. With pictures it opens an FFV1 encoder, paints each picture from
 * PatternColour, encodes it and flushes the encoder; with none it writes one empty packet, and
 * either way it then writes the trailer. The encoder owns the four libav objects and its
 * destructor frees them, so any early return of an error string leaves the cleanup to it.
 */
#include "tools/clip/ClipWriter.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace clip
{
namespace
{

constexpr uint32_t kPalette[8] = {0xFFE01030, 0xFF20C040, 0xFF3050D0, 0xFFF0E020,
                                  0xFF10E0F0, 0xFFC020B0, 0xFF808080, 0xFF102030};

class ClipEncoder
{
public:
    // This runs after success or after any failure. The free calls set their pointers to null and
    // take pointers that were never allocated. The output is closed before the format context that
    // holds it is freed.
    ~ClipEncoder()
    {
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&codec_);
        if (format_)
        {
            if (format_->pb) avio_closep(&format_->pb);
            avformat_free_context(format_);
        }
    }

    std::string Write(const std::string& path, const ClipLayout& layout)
    {
        // Zero sizes and a zero rate are refused here, before the rate becomes the divisor of the
        // time base.
        if (!layout.width || !layout.height || layout.width > 65535 || layout.height > 65535 ||
            !layout.framesPerSecond)
            return "the clip's size or rate is out of range";
        if (avformat_alloc_output_context2(&format_, nullptr, "matroska", nullptr) < 0)
            return "no Matroska writer";
        AVStream* stream = avformat_new_stream(format_, nullptr);
        if (!stream) return "out of memory";
        // One tick per picture, so picture f gets timestamp f. At 25 per second, picture 10 starts
        // at 10/25 = 0.4 s.
        const AVRational timeBase{1, int(layout.framesPerSecond)};
        stream->time_base = timeBase;
        if (layout.frames)
        {
            if (std::string error = OpenEncoder(layout, timeBase); !error.empty()) return error;
            // The parameters are copied only after the encoder is open, so the stream gets the
            // encoder's final settings, including any global header data.
            avcodec_parameters_from_context(stream->codecpar, codec_);
        }
        else
        {
            stream->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
            stream->codecpar->codec_id = AV_CODEC_ID_FFV1;
            stream->codecpar->width = int(layout.width);
            stream->codecpar->height = int(layout.height);
        }
        // The "file:" prefix makes libavformat treat the whole path as a local file, even one that
        // contains a colon.
        if (avio_open(&format_->pb, ("file:" + path).c_str(), AVIO_FLAG_WRITE) < 0)
            return "cannot write " + path;
        if (avformat_write_header(format_, nullptr) < 0) return "the header could not be written";
        for (uint32_t f = 0; f < layout.frames; ++f)
        {
            if (av_frame_make_writable(frame_) < 0) return "out of memory";
            Paint(layout, f);
            frame_->pts = f;
            if (std::string error = Encode(frame_, stream); !error.empty()) return error;
        }
        if (codec_)
        {
            // A null frame drains the encoder, so the packets it still holds are written before
            // the trailer.
            if (std::string error = Encode(nullptr, stream); !error.empty()) return error;
        }
        else if (std::string error = WriteEmptyPacket(stream); !error.empty())
            return error;
        if (av_write_trailer(format_) < 0) return "the clip could not be finished";
        return {};
    }

private:
    std::string OpenEncoder(const ClipLayout& layout, AVRational timeBase)
    {
        const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_FFV1);
        if (!encoder) return "no FFV1 encoder";
        codec_ = avcodec_alloc_context3(encoder);
        frame_ = av_frame_alloc();
        packet_ = av_packet_alloc();
        if (!codec_ || !frame_ || !packet_) return "out of memory";
        codec_->width = int(layout.width);
        codec_->height = int(layout.height);
        codec_->time_base = timeBase;
        codec_->pix_fmt = AV_PIX_FMT_0RGB32;
        // When the container asks for a global header, the encoder keeps its setup data in the
        // codec context rather than in the packets.
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(codec_, encoder, nullptr) < 0) return "the FFV1 encoder refused the clip";
        frame_->format = codec_->pix_fmt;
        frame_->width = codec_->width;
        frame_->height = codec_->height;
        if (av_frame_get_buffer(frame_, 0) < 0) return "out of memory";
        return {};
    }

    void Paint(const ClipLayout& layout, uint32_t f)
    {
        for (uint32_t y = 0; y < layout.height; ++y)
        {
            // Rows are linesize bytes apart, which can be more than 4 × width because of padding.
            uint8_t* row = frame_->data[0] + size_t(y) * size_t(frame_->linesize[0]);
            for (uint32_t x = 0; x < layout.width; ++x)
            {
                const uint32_t colour = PatternColour(layout, f, x, y);
                for (uint32_t byte = 0; byte < 4; ++byte)
                    row[4 * x + byte] = uint8_t(colour >> (8 * byte));
            }
        }
    }

    std::string Encode(AVFrame* frame, AVStream* stream)
    {
        if (avcodec_send_frame(codec_, frame) < 0) return "a picture could not be encoded";
        for (;;)
        {
            const int received = avcodec_receive_packet(codec_, packet_);
            // EAGAIN means the encoder wants another picture, and EOF means a flush is complete.
            // Both end this call without error.
            if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return {};
            if (received < 0) return "a picture could not be encoded";
            // Writing the header may set the stream's own time base, so packet times are converted
            // from the encoder's ticks.
            av_packet_rescale_ts(packet_, codec_->time_base, stream->time_base);
            packet_->stream_index = stream->index;
            if (av_interleaved_write_frame(format_, packet_) < 0) return "a picture could not be written";
        }
    }

    // A stream without any packet makes a damaged Matroska file; one packet
    // holding no picture keeps the file sound.
    std::string WriteEmptyPacket(AVStream* stream)
    {
        packet_ = av_packet_alloc();
        if (!packet_ || av_new_packet(packet_, 16) < 0) return "out of memory";
        std::fill(packet_->data, packet_->data + packet_->size, uint8_t(0));
        packet_->stream_index = stream->index;
        packet_->pts = packet_->dts = 0;
        if (av_interleaved_write_frame(format_, packet_) < 0) return "the header could not be written";
        return {};
    }

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
};

} // namespace

uint32_t PatternColour(const ClipLayout& layout, uint32_t frame, uint32_t x, uint32_t y)
{
    // The halves of the width and height make four quadrants, numbered 0 to 3 across and then
    // down, that start two palette places apart. In a 64 × 48 clip, pixel (40, 30) is in quadrant
    // 1 + 2 × 1 = 3, so picture 0 uses entry 6 and picture 5 uses entry (5 + 6) % 8 = 3.
    const uint32_t quadrant = (x * 2 / layout.width) + 2 * (y * 2 / layout.height);
    return kPalette[(frame + quadrant * 2) % 8];
}

std::string WriteClip(const std::string& path, const ClipLayout& layout)
{
    return ClipEncoder().Write(path, layout);
}

} // namespace clip
