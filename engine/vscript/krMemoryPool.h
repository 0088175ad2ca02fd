#pragma once
// The script host's memory pool: a two-level segregated-fit allocator with usage
// statistics over one fixed block of memory. Constant-time allocation and release,
// no locking, never grows. Payloads are aligned for Lua (double, pointer, long).
#include <cstddef>
#include <cstdint>

namespace krPoolLayout
{

struct Block
{
    Block* previousBlock; // the physically preceding block; valid only while that block is free
    size_t sizeAndFlags;  // payload size | kFreeFlag | kPreviousFreeFlag
    // While the block is free its payload starts with the free-list links.
    Block* previousFree;
    Block* nextFree;
};

constexpr size_t kAlignment = 8;
constexpr size_t kBlockHeaderSize = offsetof(Block, previousFree);
constexpr size_t kMinPayload = sizeof(Block) - kBlockHeaderSize;
// A remainder smaller than a header and the smallest payload stays with the block.
constexpr size_t kSplitThreshold = kBlockHeaderSize + kMinPayload;

constexpr int kSecondLevelBits = 5;
constexpr int kSecondLevels = 1 << kSecondLevelBits;
constexpr int kFirstLevels = 24;
constexpr int kFirstLevelOffset = 6;
constexpr size_t kSmallBlock = 128;
// Sizes from here on have no first-level list.
constexpr size_t kBlockSizeLimit = size_t(1) << (kFirstLevels + kFirstLevelOffset);

struct PoolHeader
{
    uint32_t signature;
    size_t usedSize;
    size_t maxSize;
    void* areaList;
    uint32_t firstLevelBitmap;
    uint32_t secondLevelBitmaps[kFirstLevels];
    Block* freeLists[kFirstLevels][kSecondLevels];
};

constexpr uint32_t kSignature = 0x2A59FA59;
constexpr size_t kPoolHeaderSize = sizeof(PoolHeader);
constexpr size_t kMinPoolSize = kPoolHeaderSize + 8 * kBlockHeaderSize;
// Keeps every block inside the size classes and every statistic inside an int.
constexpr size_t kMaxPoolSize = kBlockSizeLimit;

static_assert(kAlignment >= alignof(double) && kAlignment >= alignof(void*) && kAlignment >= alignof(long));
static_assert(kBlockHeaderSize % kAlignment == 0 && kMinPayload % kAlignment == 0);

} // namespace krPoolLayout

// Formats the memory as a pool and returns the payload size of its one free block, or
// -1 when the memory is null, misaligned, or its size is out of range. Memory that
// already carries the pool signature is kept as it is; the result is then the payload
// size of its first block.
int InitMemoryPool(size_t size, void* memory);
void* PoolMalloc(size_t size, void* pool);
// A null pointer allocates; a size of 0 frees and returns null. On failure the old
// block is left untouched and null is returned.
void* PoolRealloc(void* pointer, size_t size, void* pool);
void PoolFree(void* pointer, void* pool);
// Bytes in use: every allocated payload with its block header, plus the pool's own overhead.
// With the bytes of the free blocks and their headers it makes the pool's size.
int PoolUsedSize(const void* pool);
int PoolMaxSize(const void* pool);
// The usable size of an allocated payload, which may exceed the request.
size_t PoolPayloadSize(const void* pointer);
