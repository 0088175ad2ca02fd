#pragma once
// The blocks of a packed archive file held in memory: 32 slots of 32 KiB, the
// least recently used one reloaded first, and the block after each one read
// ahead, so that reading an entry straight through costs one disk read per block.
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

    explicit krFastTableCache(std::unique_ptr<os::File> file);
    ~krFastTableCache();
    krFastTableCache(const krFastTableCache&) = delete;
    krFastTableCache& operator=(const krFastTableCache&) = delete;

    // The bytes of the file that its 32-bit offsets can reach.
    int32_t GetFileSize() const { return fileSize_; }
    // The block's bytes; past the end of the file they are zero.
    const uint8_t* ReadBlock(int32_t block);
    // Blocks loaded from the file so far.
    int32_t GetReadCount() const { return readCount_; }

private:
    void Load(int32_t block);
    void MoveToFront(int32_t slot);

    std::unique_ptr<os::File> file_;
    int32_t fileSize_ = 0;
    std::array<krFastTableBlock, kSlotCount> slots_;
    // Slot indices, most recently used first.
    std::array<int32_t, kSlotCount> lru_;
    // The slot of every block of the file, -1 when it is not loaded.
    std::vector<int8_t> blockSlots_;
    int32_t readCount_ = 0;
};
