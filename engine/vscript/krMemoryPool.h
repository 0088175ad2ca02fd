#pragma once
// The script host's memory pool: a two-level segregated-fit allocator with usage
// statistics over one fixed block of memory. Constant-time allocation and release,
// no locking, never grows. Payloads are aligned for Lua (double, pointer, long).
#include <cstddef>
#include <cstdint>

namespace krPoolLayout
{

// Every link inside the pool is an offset from the pool's start, so that the
// layout is the same whatever the size of a pointer. Offset 0 is the pool's
// header, never a block: it stands for none.
using Offset = uint32_t;

struct Block
{
    Offset previousBlock;  // the physically preceding block; valid only while that block is free
    uint32_t sizeAndFlags; // payload size | kFreeFlag | kPreviousFreeFlag
    // While the block is free its payload starts with the free-list links.
    Offset previousFree;
    Offset nextFree;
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
    uint32_t usedSize;
    uint32_t maxSize;
    Offset areaList;
    uint32_t firstLevelBitmap;
    uint32_t secondLevelBitmaps[kFirstLevels];
    Offset freeLists[kFirstLevels][kSecondLevels];
};

constexpr uint32_t kSignature = 0x2A59FA59;
constexpr size_t kPoolHeaderSize = sizeof(PoolHeader);
constexpr size_t kMinPoolSize = kPoolHeaderSize + 8 * kBlockHeaderSize;
// Keeps every block inside the size classes, every offset inside 32 bits and
// every statistic inside an int.
constexpr size_t kMaxPoolSize = kBlockSizeLimit;

// The pool's memory is aligned to kAlignment and every block starts at a
// multiple of it, so payloads suit the script library's doubles and pointers.
static_assert(kAlignment >= alignof(double) && kAlignment >= alignof(void*) && kAlignment >= alignof(long));
static_assert(kBlockHeaderSize % kAlignment == 0 && kMinPayload % kAlignment == 0);
static_assert(alignof(PoolHeader) <= kAlignment && alignof(Block) <= kAlignment);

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
