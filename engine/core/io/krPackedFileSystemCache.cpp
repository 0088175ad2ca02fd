#include "engine/core/io/krPackedFileSystemCache.h"

#include "platform/os/File.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

krFastTableCache::krFastTableCache(std::unique_ptr<os::File> file) : file_(std::move(file))
{
    fileSize_ = int32_t(std::clamp<int64_t>(file_->Size(), 0, std::numeric_limits<int32_t>::max()));
    for (krFastTableBlock& slot : slots_)
        slot.buffer.resize(kBlockSize);
    std::iota(lru_.begin(), lru_.end(), 0);
    blockSlots_.assign(size_t((int64_t(fileSize_) + kBlockSize - 1) / kBlockSize), -1);
}

krFastTableCache::~krFastTableCache() = default;

const uint8_t* krFastTableCache::ReadBlock(int32_t block)
{
    static const std::array<uint8_t, kBlockSize> zeros{};
    if (block < 0 || size_t(block) >= blockSlots_.size()) return zeros.data();

    if (blockSlots_[size_t(block)] < 0) Load(block);
    const int32_t slot = blockSlots_[size_t(block)];
    MoveToFront(slot);
    const int32_t next = block + 1;
    if (size_t(next) < blockSlots_.size() && blockSlots_[size_t(next)] < 0)
    {
        Load(next);
        MoveToFront(blockSlots_[size_t(next)]);
    }
    return slots_[size_t(slot)].buffer.data();
}

void krFastTableCache::Load(int32_t block)
{
    const int32_t slot = lru_.back();
    krFastTableBlock& entry = slots_[size_t(slot)];
    if (entry.number >= 0) blockSlots_[size_t(entry.number)] = -1;

    size_t got = 0;
    if (file_->Seek(int64_t(block) * kBlockSize, os::File::FromStart))
        got = file_->Read(entry.buffer.data(), kBlockSize);
    // The last block of the file is short; what follows it reads as zeros.
    std::memset(entry.buffer.data() + got, 0, kBlockSize - got);

    entry.number = block;
    blockSlots_[size_t(block)] = int8_t(slot);
    ++readCount_;
}

void krFastTableCache::MoveToFront(int32_t slot)
{
    const auto it = std::find(lru_.begin(), lru_.end(), slot);
    std::rotate(lru_.begin(), it, it + 1);
}
