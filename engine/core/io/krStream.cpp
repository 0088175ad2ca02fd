/*
 * Seek resolves the origin to a base, adds offset in 64 bits so no sum wraps, and passes only
 * in-range targets to SeekTo.
 */
#include "engine/core/io/krStream.h"

int32_t krStream::Seek(int32_t offset, int32_t origin)
{
    int64_t base = 0;
    switch (origin)
    {
    case FromStart:
        base = 0;
        break;
    case FromCurrent:
        base = Tell();
        break;
    case FromEnd:
        base = End();
        break;
    default:
        return -1;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > End()) return -1;
    return SeekTo(int32_t(target)) ? 0 : -1;
}
