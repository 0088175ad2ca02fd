#pragma once
// The blocks of a packed archive file held in memory: 32 slots of 32 KiB, the
// least recently used one reloaded first. All reads are positional, so streams
// never move a shared file position. Requests that cover whole blocks are read
// straight into the caller's buffer, and so are requests of a page or more that
// jump elsewhere and find none of their blocks loaded; the block after a request
// is read ahead only when the request carries on from where the stream's last one
// ended, so reading an entry straight through costs one disk read per block and
// random reads load nothing they do not need.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace os
{
class File;
}

struct krFastTableBlock
{
    std::vector<uint8_t> buffer;
    // The block of the file held, -1 while the slot is free.
    int32_t number = -1;
};

class krFastTableCache
{
public:
    static constexpr int32_t kBlockSize = 0x8000;
    static constexpr int32_t kSlotCount = 32;
    // The least a request that jumps elsewhere reads straight past the cache.
    static constexpr int32_t kStraightRead = 0x1000;

    explicit krFastTableCache(std::unique_ptr<os::File> file);
    ~krFastTableCache();
    krFastTableCache(const krFastTableCache&) = delete;
    krFastTableCache& operator=(const krFastTableCache&) = delete;

    // The bytes of the file that its 32-bit offsets can reach.
    int32_t GetFileSize() const { return fileSize_; }
    // Copies count bytes of the file from offset; past the end of the file they
    // are zero. sequential: the request continues a straight read.
    void Read(uint8_t* out, int64_t offset, int32_t count, bool sequential);
    // Reads from the file so far: each block read, into the cache or straight into a
    // caller's buffer, counts one, and so does each request read straight.
    int32_t GetReadCount() const { return readCount_; }

private:
    // The block's bytes, loaded when needed.
    const uint8_t* Block(int32_t block);
    void Load(int32_t block);
    void MoveToFront(int32_t slot);
    bool IsCached(int32_t block) const { return blockSlots_[size_t(block)] >= 0; }
    int32_t BlockCount() const { return int32_t(blockSlots_.size()); }
    bool AnyCached(int64_t offset, int32_t count) const;
    // Reads whole blocks straight into out.
    void ReadBlocks(uint8_t* out, int32_t first, int32_t count);
    // reads: what the read counts as in GetReadCount.
    void ReadStraight(uint8_t* out, int64_t offset, size_t bytes, int32_t reads);

    std::unique_ptr<os::File> file_;
    int32_t fileSize_ = 0;
    std::array<krFastTableBlock, kSlotCount> slots_;
    // Slot indices, most recently used first.
    std::array<int32_t, kSlotCount> lru_;
    // The slot of every block of the file, -1 when it is not loaded.
    std::vector<int8_t> blockSlots_;
    int32_t readCount_ = 0;
};
