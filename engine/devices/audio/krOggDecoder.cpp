#include "engine/devices/audio/krOggDecoder.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/devices/audio/krDecoderStream.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
// A damaged file can hold many gaps; after this many in one read it counts as ended.
constexpr int kMaxHolesPerRead = 64;
} // namespace

struct krOggDecoder::VorbisFile
{
    OggVorbis_File file{};
};

// vorbisfile reads the engine's stream through these; the decoder is the source.
struct krOggDecoder::Callbacks
{
    static size_t Read(void* data, size_t size, size_t count, void* source)
    {
        const size_t bytes = count != 0 && size > SIZE_MAX / count ? SIZE_MAX : size * count;
        return size_t(ReadStreamLeft(*static_cast<krOggDecoder*>(source)->stream_, data, bytes));
    }

    static int Seek(void* source, ogg_int64_t offset, int origin)
    {
        return SeekStreamWide(*static_cast<krOggDecoder*>(source)->stream_, offset, origin);
    }

    static int Close(void*) { return 0; }

    static long Tell(void* source) { return static_cast<krOggDecoder*>(source)->stream_->Tell(); }
};

krOggDecoder::krOggDecoder(const krString& file, std::unique_ptr<krReadStream> stream)
    : krSoundDecoder(file), stream_(std::move(stream)), vorbis_(std::make_unique<VorbisFile>())
{
    const ov_callbacks callbacks{&Callbacks::Read, &Callbacks::Seek, &Callbacks::Close, &Callbacks::Tell};
    // On failure vorbisfile clears the file itself.
    const bool opened = ov_open_callbacks(this, &vorbis_->file, nullptr, 0, callbacks) >= 0;
    const vorbis_info* info = opened ? ov_info(&vorbis_->file, -1) : nullptr;
    if (!info || info->channels <= 0 || info->rate <= 0)
    {
        if (opened) ov_clear(&vorbis_->file);
        vorbis_.reset();
        krConsoleHub::Printf("OGGLOADER: %ls is not a valid OGG file", GetFile());
        return;
    }
    const krWaveFormat format = audio::PcmFormat(uint16_t(info->channels), uint32_t(info->rate), 16);
    // The length from the stream's last granule position; whole frames only.
    const double bytes = std::max(ov_time_total(&vorbis_->file, -1), 0.0) * format.averageBytesPerSecond;
    uint32_t length = uint32_t(std::min(bytes, double(INT32_MAX)));
    length -= length % format.blockAlign;
    SetFormat(format, length);
    SetLoopCount(-1);
}

krOggDecoder::~krOggDecoder()
{
    if (vorbis_) ov_clear(&vorbis_->file);
}

int32_t krOggDecoder::Read(uint8_t* buffer, int32_t n)
{
    if (n <= 0) return 0;
    std::lock_guard guard(lock_);
    // vorbisfile refuses requests shorter than one frame with an error.
    if (!vorbis_ || n < GetFormat().blockAlign)
    {
        std::memset(buffer, 0, size_t(n));
        return 0;
    }
    bool restarted = false;
    int holes = 0;
    for (;;)
    {
        int link = 0;
        const long got = ov_read(&vorbis_->file, reinterpret_cast<char*>(buffer), n, 0, 2, 1, &link);
        if (got > 0) return int32_t(got);
        // A gap in the data is read past; any other error ends the data.
        if (got == OV_HOLE && ++holes < kMaxHolesPerRead) continue;
        // A pass that delivers nothing ends the data even when loops remain.
        if (restarted || !TakeLoop() || ov_time_seek(&vorbis_->file, 0.0) != 0)
        {
            std::memset(buffer, 0, size_t(n));
            SetFinished();
            return 0;
        }
        restarted = true;
    }
}

void krOggDecoder::SeekTime(float seconds)
{
    std::lock_guard guard(lock_);
    if (vorbis_ && std::isfinite(seconds)) ov_time_seek(&vorbis_->file, seconds);
}

float krOggDecoder::GetTime() const
{
    std::lock_guard guard(lock_);
    return vorbis_ ? float(std::max(ov_time_tell(&vorbis_->file), 0.0)) : 0.0f;
}

float krOggDecoder::GetLength() const
{
    std::lock_guard guard(lock_);
    return vorbis_ ? float(std::max(ov_time_total(&vorbis_->file, -1), 0.0)) : 0.0f;
}
