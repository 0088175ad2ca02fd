/*
 * Holds the process's media backend: the installed one when set, else a decoding backend on the
 * system clock, made once on first use.
 */
#include "platform/media/MediaSession.h"

#include "platform/media/DecodingMediaBackend.h"

namespace media
{
namespace
{

MediaBackend* installed = nullptr;

} // namespace

MediaBackend& GetMediaBackend()
{
    if (installed) return *installed;
    static SystemMediaClock clock;
    static DecodingMediaBackend decoding(clock);
    return decoding;
}

MediaBackend* SetMediaBackend(MediaBackend* backend)
{
    MediaBackend* before = installed;
    installed = backend;
    return before;
}

} // namespace media
