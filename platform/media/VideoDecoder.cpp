/*
 * Decodes the video stream of a MediaInput with libavformat and libavcodec, reading the input
 * through callbacks rather than a file name. Open builds a State in order: OpenContainer wraps the
 * input in a custom I/O context and opens it, then FindVideo checks sizes, probes, picks a stream
 * and opens its decoder, and then one Decode must yield a picture. Decode feeds packets to the
 * decoder until a frame comes out. Time then turns that frame's stamp into microseconds from the
 * first picture. Convert makes BGRA bytes of the current frame, and every failure goes through
 * Fail, which ends decoding for good.
 */
#include "platform/media/VideoDecoder.h"

extern "C"
{
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

namespace media
{
namespace
{

// Containers movies come in (and a few sound-only ones, so such files are
// told apart from unknown ones). Playlists and other formats that name further
// files or addresses are not among them.
constexpr const char* kContainers = "avi,matroska,webm,mov,mp4,m4a,3gp,3g2,mj2,mpeg,mpegts,mpegvideo,m4v,"
                                    "h264,hevc,ogg,nut,asf,flv,bink,smk,ivf,wav,mp3,aac,flac";
// The I/O context reads through a buffer of this size. It is allocated with av_malloc, and the
// destructor frees io->buffer rather than the first pointer, since the library may replace the
// buffer.
constexpr int kIoBufferSize = 64 * 1024;
// Pictures of at least this many pixels decode with the library's automatic thread count
// (thread_count 0). At this threshold, 1280 x 720 gets threads and 320 x 240 stays on one.
constexpr int64_t kThreadedPixels = 640 * 480;
// A picture is shown this long when no frame rate can be guessed: 40000 microseconds, which is 25
// pictures a second.
constexpr int64_t kDefaultFrameMicroseconds = 40000;
// A gap between pictures beyond this is taken as a damaged time stamp.
constexpr int64_t kMaxFrameMicroseconds = 10000000;

// Read callback: a negative size asks for nothing, and a read of 0 bytes is reported as
// AVERROR_EOF, which is what the library expects at the end of the input.
int ReadPacket(void* opaque, uint8_t* buffer, int size)
{
    const size_t read = static_cast<MediaInput*>(opaque)->Read(buffer, size_t(std::max(size, 0)));
    return read ? int(read) : AVERROR_EOF;
}

// Seek callback. AVSEEK_SIZE asks only for the length, and AVSEEK_FORCE is a hint that is masked
// off before the mode is compared.
int64_t SeekInput(void* opaque, int64_t offset, int whence)
{
    auto* input = static_cast<MediaInput*>(opaque);
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
    {
        const int64_t size = input->Size();
        return size >= 0 ? size : AVERROR(ENOSYS);
    }
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = input->Tell();
    else if (whence == SEEK_END)
        base = input->Size();
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    // An unknown position or size, or a sum past INT64_MAX, is refused before adding. For example,
    // base 100 with offset -200 passes this check, gives target -100 and is refused below.
    if (base < 0 || (offset > 0 && base > INT64_MAX - offset)) return AVERROR(EINVAL);
    const int64_t target = base + offset;
    return target >= 0 && input->Seek(target) ? target : AVERROR(EINVAL);
}

// Keeps a picture's shown time between 1 millisecond and 10 seconds. A rate of 25/1 gives 40000,
// and a rate of 1/1000 gives 10000000 instead of 1000000000.
int64_t ClampFrameTime(int64_t microseconds)
{
    return std::clamp<int64_t>(microseconds, 1000, kMaxFrameMicroseconds);
}

} // namespace

struct VideoDecoder::State
{
    // Owned here and given as the opaque pointer to both callbacks, so it must stay alive as long
    // as io and format.
    std::unique_ptr<MediaInput> input;
    VideoLimits limits;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    bool draining = false;
    bool ended = false;

    // Set from the first picture's stamp and subtracted from every later stamp.
    int64_t origin = AV_NOPTS_VALUE; // stream time of the first picture
    // Microseconds of the current picture from the first one, never less than the picture before.
    int64_t time = 0;
    int64_t duration = kDefaultFrameMicroseconds;
    uint64_t number = 0;
    bool first = true;
    std::vector<uint8_t> pixels;

    // The container is closed before the I/O context it reads through, because a context passed in
    // as pb is left for the caller to free.
    ~State()
    {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // On failure, whatever was already made stays in the members, and the destructor frees it.
    bool OpenContainer(std::string& error)
    {
        auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferSize));
        if (buffer)
            io = avio_alloc_context(buffer, kIoBufferSize, 0, input.get(), ReadPacket, nullptr, SeekInput);
        if (!io)
        {
            av_free(buffer);
            error = "out of memory";
            return false;
        }
        format = avformat_alloc_context();
        if (!format)
        {
            error = "out of memory";
            return false;
        }
        format->pb = io;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "format_whitelist", kContainers, 0);
        // No protocol is allowed, so the demuxer cannot open another file or address that the
        // container names.
        av_dict_set(&options, "protocol_whitelist", "none", 0);
        const int opened = avformat_open_input(&format, nullptr, nullptr, &options);
        av_dict_free(&options);
        if (opened < 0)
        {
            error = "is not a movie";
            return false;
        }
        return true;
    }

    // A side of 0 or less never fits, so a stream whose size is still unknown is refused here.
    bool FitsLimits(int width, int height) const
    {
        return width > 0 && height > 0 && uint32_t(width) <= limits.maxWidth &&
               uint32_t(height) <= limits.maxHeight;
    }

    std::string SizeText(int width, int height) const
    {
        return std::to_string(width) + " x " + std::to_string(height) + " video is larger than " +
               std::to_string(limits.maxWidth) + " x " + std::to_string(limits.maxHeight);
    }

    // This is the bound for the decoders' max_pixels. For example, 1920 x 1080 gives 2073600,
    // while a product past INT32_MAX, such as 65536 x 65536, is cut to INT32_MAX.
    int64_t MaxPixels() const
    {
        return std::min<int64_t>(int64_t(limits.maxWidth) * limits.maxHeight, INT32_MAX);
    }

    // Headers are checked before any picture is decoded, the probe's own decoders included.
    bool FindVideo(std::string& error)
    {
        for (unsigned i = 0; i < format->nb_streams; ++i)
        {
            const AVCodecParameters* parameters = format->streams[i]->codecpar;
            // A cover picture is no video, whatever its size.
            const bool cover = format->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC;
            // A side still at 0 counts as 1, so the other side alone is checked. Streams with
            // neither side known go on to the probe and are checked after it.
            if (parameters->codec_type == AVMEDIA_TYPE_VIDEO && !cover &&
                (parameters->width > 0 || parameters->height > 0) &&
                !FitsLimits(std::max(parameters->width, 1), std::max(parameters->height, 1)))
            {
                error = "has " + SizeText(parameters->width, parameters->height);
                return false;
            }
        }
        // Each stream gets its own options for the probe, so its decoder refuses pictures larger
        // than MaxPixels while probing.
        std::vector<AVDictionary*> streamOptions(format->nb_streams, nullptr);
        for (AVDictionary*& options : streamOptions)
            av_dict_set_int(&options, "max_pixels", MaxPixels(), 0);
        const int probed = avformat_find_stream_info(format, streamOptions.data());
        for (AVDictionary*& options : streamOptions)
            av_dict_free(&options);
        if (probed < 0)
        {
            error = "is not a readable movie";
            return false;
        }
        const AVCodec* decoder = nullptr;
        // Besides the stream index, this fills decoder with the codec chosen for that stream.
        stream = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
        if (stream == AVERROR_DECODER_NOT_FOUND)
        {
            error = "holds video in a format that cannot be decoded";
            return false;
        }
        if (stream < 0 || (format->streams[stream]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        {
            error = "holds no video";
            return false;
        }
        const AVCodecParameters* parameters = format->streams[stream]->codecpar;
        // The size is checked again because the probe may have filled in a size the header lacked.
        if (!FitsLimits(parameters->width, parameters->height))
        {
            error = "has " + SizeText(parameters->width, parameters->height);
            return false;
        }
        codec = avcodec_alloc_context3(decoder);
        frame = av_frame_alloc();
        packet = av_packet_alloc();
        if (!codec || !frame || !packet || avcodec_parameters_to_context(codec, parameters) < 0)
        {
            error = "out of memory";
            return false;
        }
        codec->max_pixels = MaxPixels();
        // Threads pay off only for large pictures; small ones start faster without.
        codec->thread_count = int64_t(parameters->width) * parameters->height >= kThreadedPixels ? 0 : 1;
        if (avcodec_open2(codec, decoder, nullptr) < 0)
        {
            error = "holds video the decoder refuses";
            return false;
        }
        // Other streams are discarded so the demuxer drops their packets; Decode still skips any
        // packet of theirs that arrives.
        for (unsigned i = 0; i < format->nb_streams; ++i)
            if (int(i) != stream) format->streams[i]->discard = AVDISCARD_ALL;
        return true;
    }

    // Sets duration from the guessed frame rate for every picture, the first one included. It then
    // sets time, and number from the second picture on.
    void Time()
    {
        AVStream* video = format->streams[stream];
        const AVRational rate = av_guess_frame_rate(format, video, frame);
        duration = rate.num > 0 && rate.den > 0 ? ClampFrameTime(av_rescale(1000000, rate.den, rate.num))
                                                : kDefaultFrameMicroseconds;
        const int64_t stamp = frame->best_effort_timestamp;
        const int64_t previous = time;
        if (first)
        {
            first = false;
            origin = stamp;
            time = 0;
            return;
        }
        ++number;
        // Without a stamp, or when the first picture had none, time moves on by one duration per
        // picture.
        if (stamp == AV_NOPTS_VALUE || origin == AV_NOPTS_VALUE)
        {
            time = previous + duration;
            return;
        }
        // With a time base of 1/90000 and a stamp 3600 past the origin, at is 40000. A stamp
        // behind the previous picture is raised to it, and a jump of more than 10 seconds is cut
        // to 10 seconds.
        const int64_t at = av_rescale_q(stamp - origin, video->time_base, AVRational{1, 1000000});
        time = std::clamp(at, previous, previous + kMaxFrameMicroseconds);
    }
};

VideoDecoder::VideoDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}

VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(std::unique_ptr<MediaInput> input, const VideoLimits& limits,
                                                 std::string& error)
{
    // The layer reports failures itself; the libraries' own lines would only add noise.
    av_log_set_level(AV_LOG_QUIET);
    if (!input)
    {
        error = "cannot be read";
        return nullptr;
    }
    // The State is wrapped in a VideoDecoder only once the container and stream are ready. Any
    // earlier return frees it along with everything it opened.
    auto state = std::make_unique<State>();
    state->input = std::move(input);
    state->limits = limits;
    if (!state->OpenContainer(error) || !state->FindVideo(error)) return nullptr;
    std::unique_ptr<VideoDecoder> decoder(new VideoDecoder(std::move(state)));
    if (!decoder->Decode())
    {
        // Decode returning false without Failed means the decoder ended before giving a single
        // picture.
        error = decoder->Failed() ? decoder->GetError() : "holds no picture";
        return nullptr;
    }
    return decoder;
}

// Marks the decoder ended so every later Decode returns false at once, and keeps the message for
// GetError.
bool VideoDecoder::Fail(std::string message)
{
    error_ = std::move(message);
    state_->ended = true;
    return false;
}

// Asks the decoder for a frame first and feeds it a packet only when it answers EAGAIN, so frames
// already held inside come out before more input is read.
bool VideoDecoder::Decode()
{
    State& s = *state_;
    if (s.ended) return false;
    for (;;)
    {
        const int received = avcodec_receive_frame(s.codec, s.frame);
        if (received == 0)
        {
            // Every picture is checked, not only the header size, since a stream may change its
            // size partway through.
            if (!s.FitsLimits(s.frame->width, s.frame->height))
                return Fail("a picture of " + s.SizeText(s.frame->width, s.frame->height));
            s.Time();
            return true;
        }
        if (received == AVERROR_EOF)
        {
            s.ended = true;
            return false;
        }
        if (received != AVERROR(EAGAIN)) return Fail("a picture could not be decoded");
        // Once the flush has been sent, EAGAIN can no longer be answered with more input.
        if (s.draining) return Fail("the decoder stopped early");

        const int read = av_read_frame(s.format, s.packet);
        if (read < 0)
        {
            // The end of the file, or the point where it is cut or damaged:
            // what was read so far still shows.
            s.draining = true;
            // A null packet flushes the decoder, which then gives out the frames it holds and
            // finally AVERROR_EOF.
            avcodec_send_packet(s.codec, nullptr);
            continue;
        }
        const bool video = s.packet->stream_index == s.stream;
        // Packets of other streams are dropped without sending, counting as sent.
        const int sent = video ? avcodec_send_packet(s.codec, s.packet) : 0;
        // Releasing the packet each round lets the next av_read_frame reuse it.
        av_packet_unref(s.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) return Fail("the video is damaged");
    }
}

bool VideoDecoder::Advance()
{
    return Decode();
}

int64_t VideoDecoder::GetTimeMicroseconds() const
{
    return state_->time;
}

int64_t VideoDecoder::GetDurationMicroseconds() const
{
    return state_->duration;
}

uint64_t VideoDecoder::GetNumber() const
{
    return state_->number;
}

// Converts at the same size into BGRA, whose bytes B, G, R, A read as a little-endian 32-bit word
// give A8R8G8B8. sws_getCachedContext keeps the scaler and rebuilds it only when the size or pixel
// format changes.
bool VideoDecoder::Convert(VideoFrame& out)
{
    State& s = *state_;
    const AVFrame& picture = *s.frame;
    const auto source = AVPixelFormat(picture.format);
    s.scaler =
        sws_getCachedContext(s.scaler, picture.width, picture.height, source, picture.width, picture.height,
                             AV_PIX_FMT_BGRA, SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!s.scaler) return Fail("a picture has a pixel format that cannot be converted");
    const uint32_t width = uint32_t(picture.width), height = uint32_t(picture.height);
    // Rows are packed with no padding, so 1280 x 720 needs 3686400 bytes at a pitch of 5120. The
    // buffer is reused, so a VideoFrame given out earlier points into memory that the next
    // conversion overwrites or moves.
    s.pixels.resize(size_t(width) * height * 4);
    uint8_t* planes[4] = {s.pixels.data(), nullptr, nullptr, nullptr};
    const int pitches[4] = {int(width * 4), 0, 0, 0};
    // sws_scale returns how many output rows it wrote, so anything short of the full height is a
    // failure.
    if (sws_scale(s.scaler, picture.data, picture.linesize, 0, picture.height, planes, pitches) !=
        picture.height)
        return Fail("a picture could not be converted");
    out = {s.pixels.data(), width, height, width * 4, s.time, s.number};
    return true;
}

} // namespace media
