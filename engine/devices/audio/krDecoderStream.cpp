/*
 * Adapts the engine's 32-bit read streams to the size_t counts and 64-bit offsets that the
 * decoding libraries pass in.
 */
#include "engine/devices/audio/krDecoderStream.h"

#include <algorithm>

int32_t ReadStreamLeft(krReadStream& stream, void* buffer, size_t count)
{
    // Example: size 100, position 90 and count 50 read 10 bytes; a position past the end makes
    // left negative, which clamps to a zero-byte read.
    const int64_t left = int64_t(stream.GetSize()) - stream.Tell();
    const int64_t wanted = int64_t(std::min<size_t>(count, INT32_MAX));
    return stream.Read(buffer, int32_t(std::clamp<int64_t>(std::min(left, wanted), 0, INT32_MAX)));
}

int32_t SeekStreamWide(krReadStream& stream, int64_t offset, int origin)
{
    if (offset < INT32_MIN || offset > INT32_MAX) return -1;
    return stream.Seek(int32_t(offset), origin);
}
