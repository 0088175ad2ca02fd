#include "engine/core/io/krPackedFileSystemStream.h"

#include <algorithm>
#include <cstring>

krFastTableReadStream::krFastTableReadStream(std::shared_ptr<krFastTableCache> cache, int32_t start,
                                             int32_t size)
    : cache_(std::move(cache)), start_(start)
{
    SetSize(size);
}

int32_t krFastTableReadStream::ReadBytes(void* buffer, int32_t count)
{
    const int32_t n = std::min(count, GetSize() - position_);
    if (n <= 0) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t offset = int64_t(start_) + position_;
    for (int32_t copied = 0; copied < n;)
    {
        const int32_t block = int32_t(offset / krFastTableCache::kBlockSize);
        const int32_t inBlock = int32_t(offset % krFastTableCache::kBlockSize);
        const int32_t chunk = std::min(krFastTableCache::kBlockSize - inBlock, n - copied);
        std::memcpy(out + copied, cache_->ReadBlock(block) + inBlock, size_t(chunk));
        copied += chunk;
        offset += chunk;
    }
    position_ += n;
    return n;
}

bool krFastTableReadStream::SeekTo(int32_t position)
{
    position_ = position;
    return true;
}
