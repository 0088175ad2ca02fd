/*
 * Reads one archive entry as the window [start, start + size) of the archive through the shared
 * cache. It clamps each read to the window and tells the cache whether the read carries on from
 * where the last one ended.
 */
#include "engine/core/io/krPackedFileSystemStream.h"

#include <algorithm>

krFastTableReadStream::krFastTableReadStream(std::shared_ptr<krFastTableCache> cache, int32_t start,
                                             int32_t size)
    : cache_(std::move(cache)), start_(start)
{
    SetSize(size);
}

int32_t krFastTableReadStream::ReadBytes(void* buffer, int32_t count)
{
    // At or past the window's end, nothing is read.
    const int32_t n = std::min(count, GetSize() - position_);
    if (n <= 0) return 0;
    // A new stream's first read counts as reading on from the start.
    cache_->Read(static_cast<uint8_t*>(buffer), int64_t(start_) + position_, n, position_ == readEnd_);
    position_ += n;
    readEnd_ = position_;
    return n;
}

bool krFastTableReadStream::SeekTo(int32_t position)
{
    // After a seek elsewhere, position_ differs from readEnd_, so the next read is not treated as
    // sequential.
    position_ = position;
    return true;
}
