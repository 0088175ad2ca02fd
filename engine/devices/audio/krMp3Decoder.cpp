/*
 * Decodes MP3 through libmpg123 into 16-bit signed PCM. The engine stream is read only through the
 * Callbacks, which get this decoder as their source. The constructor opens the handle, scans the
 * whole file for its length and rewinds. After that, Read, SeekTime and GetTime share the handle
 * under lock_. Read fills whole frames, starts the file over at its end and pads the rest of the
 * buffer with silence.
 */
#include "engine/devices/audio/krMp3Decoder.h"

#include "engine/devices/audio/krDecoderStream.h"

#include <mpg123.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace
{
// Calls in a row that deliver nothing before a read gives up (a file without
// frames would otherwise start over for ever).
constexpr int kMaxIdleCalls = 4;
} // namespace

// Owns the mpg123 handle; deleting it frees the decoder whether or not opening got far.
struct krMp3Decoder::Handle
{
    ~Handle() { mpg123_delete(decoder); }
    mpg123_handle* decoder = nullptr;
};

// libmpg123 reads the engine's stream through these; the decoder is the handle.
struct krMp3Decoder::Callbacks
{
    static mpg123_ssize_t Read(void* source, void* buffer, size_t count)
    {
        return ReadStreamLeft(*static_cast<krMp3Decoder*>(source)->stream_, buffer, count);
    }

    // Returns the new position, which libmpg123 needs, or -1 when the offset exceeds 32 bits or
    // the seek fails.
    static off_t Seek(void* source, off_t offset, int origin)
    {
        krReadStream& stream = *static_cast<krMp3Decoder*>(source)->stream_;
        return SeekStreamWide(stream, offset, origin) == 0 ? stream.Tell() : -1;
    }
};

krMp3Decoder::krMp3Decoder(const krString& file, std::unique_ptr<krReadStream> stream)
    : krSoundDecoder(file), stream_(std::move(stream))
{
    // A failed open leaves no handle, so Read yields silence and the times read 0.
    if (!OpenHandle()) handle_.reset();
    SetLoopCount(1);
}

krMp3Decoder::~krMp3Decoder() = default;

bool krMp3Decoder::OpenHandle()
{
    static std::once_flag initialised;
    // The library's global set-up runs once per process, even when decoders are made on several
    // threads.
    std::call_once(initialised, [] { mpg123_init(); });
    handle_ = std::make_unique<Handle>();
    handle_->decoder = mpg123_new(nullptr, nullptr);
    mpg123_handle* decoder = handle_->decoder;
    if (!decoder) return false;
    mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears every output format, then allows signed 16-bit output at each rate the library knows,
    // so the first frame can open in any rate.
    mpg123_format_none(decoder);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(decoder, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // Passing this makes it the source that the Read and Seek callbacks cast back.
    if (mpg123_replace_reader_handle(decoder, &Callbacks::Read, &Callbacks::Seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(decoder, this) != MPG123_OK)
        return false;
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(decoder, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels <= 0)
        return false;
    // Later frames of another rate or channel count are converted to the first's.
    mpg123_format_none(decoder);
    mpg123_format(decoder, rate, channels, MPG123_ENC_SIGNED_16);
    // The real length needs every frame counted; a header may be wrong or missing.
    if (mpg123_scan(decoder) != MPG123_OK) return false;
    // The length counts samples per channel, that is, frames; the scan moved the position, so the
    // seek returns to the start.
    const off_t samples = mpg123_length(decoder);
    if (samples <= 0 || mpg123_seek(decoder, 0, SEEK_SET) < 0) return false;

    const krWaveFormat format = audio::PcmFormat(uint16_t(channels), uint32_t(rate), 16);
    // Example: 44100 Hz stereo has a blockAlign of 4; 1,000,000 samples give 4,000,000 bytes. A
    // huge file caps at INT32_MAX, which the next line trims to 2147483644.
    uint32_t length = uint32_t(std::min<int64_t>(int64_t(samples) * format.blockAlign, INT32_MAX));
    length -= length % format.blockAlign;
    SetFormat(format, length);
    return true;
}

int32_t krMp3Decoder::Read(uint8_t* buffer, int32_t n)
{
    if (n <= 0) return 0;
    std::lock_guard guard(lock_);
    const uint16_t frame = GetFormat().blockAlign;
    int32_t delivered = 0;
    if (handle_ && n >= frame)
    {
        // Example: n 10 with 4-byte frames asks for 8 bytes; the memset below zeroes the last 2.
        const int32_t wanted = n - n % frame;
        int idle = 0;
        while (delivered < wanted && idle < kMaxIdleCalls)
        {
            size_t done = 0;
            const int result =
                mpg123_read(handle_->decoder, buffer + delivered, size_t(wanted - delivered), &done);
            delivered += int32_t(done);
            // Any data resets the count, so only calls in a row that deliver nothing lead to
            // giving up.
            idle = done > 0 ? 0 : idle + 1;
            if (result == MPG123_OK || result == MPG123_NEW_FORMAT) continue;
            // At the end (or at damage that ends it) the file starts over.
            if (mpg123_seek(handle_->decoder, 0, SEEK_SET) < 0) break;
        }
    }
    // Pads the undelivered tail with zeros, which is silence for signed 16-bit samples.
    std::memset(buffer + delivered, 0, size_t(n - delivered));
    return delivered;
}

void krMp3Decoder::SeekTime(float seconds)
{
    std::lock_guard guard(lock_);
    if (!handle_ || !std::isfinite(seconds)) return;
    // mpg123_seek counts in samples per channel, so the target is seconds times rate, clamped to
    // the number of frames.
    const double frames = double(GetDataLength() / GetFormat().blockAlign);
    const double target = std::clamp(double(seconds) * GetFormat().samplesPerSecond, 0.0, frames);
    mpg123_seek(handle_->decoder, off_t(target), SEEK_SET);
}

float krMp3Decoder::GetTime() const
{
    std::lock_guard guard(lock_);
    if (!handle_) return 0.0f;
    const off_t sample = mpg123_tell(handle_->decoder);
    return sample <= 0 ? 0.0f : float(double(sample) / GetFormat().samplesPerSecond);
}

float krMp3Decoder::GetLength() const
{
    std::lock_guard guard(lock_);
    // Bytes per second against the byte length gives seconds, and needs no handle.
    const uint32_t rate = GetFormat().averageBytesPerSecond;
    return rate == 0 ? 0.0f : float(GetDataLength()) / float(rate);
}
