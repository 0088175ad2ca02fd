/*
 * Keeps 32 slot buffers of 32 KiB. lru_ orders the slots from most to least recently used, and
 * blockSlots_ maps each file block to its slot or -1. Read sends a non-sequential miss of a page
 * or more, and any run of whole blocks, straight into the caller's buffer without caching. Partial
 * blocks are served through Block, which loads them into the least recently used slot. After a
 * sequential request, the following block is loaded ahead. Every disk access is a positional
 * ReadAt, and readCount_ tallies each block or straight request.
 */
#include "engine/core/io/krPackedFileSystemCache.h"

#include "platform/os/File.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

krFastTableCache::krFastTableCache(std::unique_ptr<os::File> file) : file_(std::move(file))
{
    // Bytes beyond int32 max can never be addressed by the archive's offsets, so the size is
    // clamped.
    fileSize_ = int32_t(std::clamp<int64_t>(file_->Size(), 0, std::numeric_limits<int32_t>::max()));
    for (krFastTableBlock& slot : slots_)
        slot.buffer.resize(kBlockSize);
    // The slots start in order 0..31, so slot 31 is the first one reloaded.
    std::iota(lru_.begin(), lru_.end(), 0);
    // The block count is rounded up: a 70000-byte file gives 3 blocks, the last one partly past
    // the end.
    blockSlots_.assign(size_t((int64_t(fileSize_) + kBlockSize - 1) / kBlockSize), -1);
}

krFastTableCache::~krFastTableCache() = default;

void krFastTableCache::Read(uint8_t* out, int64_t offset, int32_t count, bool sequential)
{
    // A jump elsewhere for a page or more: loading whole blocks around it would
    // read more than asked for nothing, as no neighbour is likely to follow.
    if (!sequential && count >= kStraightRead && offset >= 0 && offset + count <= fileSize_ &&
        !AnyCached(offset, count))
    {
        // Counts as one read, whatever its length.
        ReadStraight(out, offset, count, 1);
        return;
    }
    int32_t last = -1;
    while (count > 0)
    {
        const auto block = int32_t(offset / kBlockSize);
        const auto inBlock = int32_t(offset % kBlockSize);
        // Whole-block runs start on a block boundary and lie inside the file; anything past the
        // end goes to Block, which returns zeros.
        if (inBlock == 0 && count >= kBlockSize && block < BlockCount())
        {
            // For example, count 100000 at a boundary takes 3 whole blocks (98304 bytes) and
            // leaves 1696 bytes for the loop.
            const int32_t blocks = std::min(count / kBlockSize, BlockCount() - block);
            ReadBlocks(out, block, blocks);
            out += int64_t(blocks) * kBlockSize;
            offset += int64_t(blocks) * kBlockSize;
            count -= blocks * kBlockSize;
            last = block + blocks - 1;
            continue;
        }
        const int32_t chunk = std::min(kBlockSize - inBlock, count);
        // A partial piece goes through the cache; a block past the file copies from the shared
        // zero buffer.
        std::memcpy(out, Block(block) + inBlock, size_t(chunk));
        out += chunk;
        offset += chunk;
        count -= chunk;
        last = block;
    }
    const int32_t next = last + 1;
    // The read-ahead loads only a block that exists and is not already held.
    if (sequential && last >= 0 && next < BlockCount() && !IsCached(next))
    {
        Load(next);
        // Load does not reorder lru_, so the new block is moved to the front here to keep it from
        // being the next one evicted.
        MoveToFront(blockSlots_[size_t(next)]);
    }
}

const uint8_t* krFastTableCache::Block(int32_t block)
{
    // One shared block of zeros serves every block number outside the file.
    static const std::array<uint8_t, kBlockSize> zeros{};
    if (block < 0 || block >= BlockCount()) return zeros.data();
    if (!IsCached(block)) Load(block);
    const int32_t slot = blockSlots_[size_t(block)];
    MoveToFront(slot);
    return slots_[size_t(slot)].buffer.data();
}

bool krFastTableCache::AnyCached(int64_t offset, int32_t count) const
{
    // Callers pass count > 0, so last is never before the first block.
    const auto last = int32_t((offset + count - 1) / kBlockSize);
    for (auto block = int32_t(offset / kBlockSize); block <= last; ++block)
        if (IsCached(block)) return true;
    return false;
}

void krFastTableCache::ReadBlocks(uint8_t* out, int32_t first, int32_t count)
{
    // Whole blocks read this way are not kept in the cache, and each one counts as a read.
    ReadStraight(out, int64_t(first) * kBlockSize, size_t(count) * kBlockSize, count);
}

void krFastTableCache::ReadStraight(uint8_t* out, int64_t offset, size_t bytes, int32_t reads)
{
    // ReadAt may return fewer bytes than asked.
    const size_t got = file_->ReadAt(out, bytes, offset);
    // The file ended early (it shrank since it was opened): the rest reads as zeros.
    std::memset(out + got, 0, bytes - got);
    readCount_ += reads;
}

void krFastTableCache::Load(int32_t block)
{
    // The back of lru_ is the least recently used slot; its old block is unmapped before it is
    // reused.
    const int32_t slot = lru_.back();
    krFastTableBlock& entry = slots_[size_t(slot)];
    if (entry.number >= 0) blockSlots_[size_t(entry.number)] = -1;

    const size_t got = file_->ReadAt(entry.buffer.data(), kBlockSize, int64_t(block) * kBlockSize);
    // The last block of the file is short; what follows it reads as zeros.
    std::memset(entry.buffer.data() + got, 0, kBlockSize - got);

    entry.number = block;
    // A slot index is below 32, so it fits in int8_t.
    blockSlots_[size_t(block)] = int8_t(slot);
    ++readCount_;
}

void krFastTableCache::MoveToFront(int32_t slot)
{
    const auto it = std::find(lru_.begin(), lru_.end(), slot);
    // rotate brings the slot to the front and shifts the slots that were ahead of it back by one.
    std::rotate(lru_.begin(), it, it + 1);
}
