#include "engine/vscript/krMemoryPool.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace krPoolLayout
{
namespace
{

constexpr size_t kFreeFlag = 1;
constexpr size_t kPreviousFreeFlag = 2;
constexpr size_t kFlags = kFreeFlag | kPreviousFreeFlag;

// The first block's payload: the one area of the pool.
struct AreaRecord
{
    AreaRecord* next;
    Block* lastBlock;
};
static_assert(sizeof(AreaRecord) <= kMinPayload);

constexpr size_t RoundUp(size_t size)
{
    return (size + kAlignment - 1) & ~(kAlignment - 1);
}
constexpr size_t RoundDown(size_t size)
{
    return size & ~(kAlignment - 1);
}
constexpr size_t kAreaOffset = RoundUp(kPoolHeaderSize);
static_assert(RoundDown(kMinPoolSize - kAreaOffset) >= 3 * kBlockHeaderSize + 2 * kMinPayload,
              "the smallest pool must hold its area record and one free block");

struct SizeClass
{
    int first;
    int second;
};

int HighestBit(size_t size)
{
    return std::bit_width(size) - 1;
}

SizeClass ClassOf(size_t size)
{
    if (size < kSmallBlock) return {0, int(size / (kSmallBlock / kSecondLevels))};
    const int highest = HighestBit(size);
    return {highest - kFirstLevelOffset, int(size >> (highest - kSecondLevelBits)) - kSecondLevels};
}

// Every block filed in the class of the result is large enough for the request.
size_t RoundUpToClassStart(size_t size)
{
    if (size < kSmallBlock) return size;
    const size_t classStep = (size_t(1) << (HighestBit(size) - kSecondLevelBits)) - 1;
    return (size + classStep) & ~classStep;
}

size_t RequestSize(size_t size)
{
    return size < kMinPayload ? kMinPayload : RoundUp(size);
}

PoolHeader* Header(void* pool)
{
    return static_cast<PoolHeader*>(pool);
}
size_t SizeOf(const Block* block)
{
    return block->sizeAndFlags & ~kFlags;
}
bool IsFree(const Block* block)
{
    return block->sizeAndFlags & kFreeFlag;
}
char* PayloadOf(Block* block)
{
    return reinterpret_cast<char*>(block) + kBlockHeaderSize;
}

Block* BlockAt(char* address)
{
    return reinterpret_cast<Block*>(address);
}
Block* BlockOf(void* payload)
{
    return BlockAt(static_cast<char*>(payload) - kBlockHeaderSize);
}
Block* NextOf(Block* block)
{
    return BlockAt(PayloadOf(block) + SizeOf(block));
}

void SetSize(Block* block, size_t size)
{
    block->sizeAndFlags = size | (block->sizeAndFlags & kFlags);
}

void Insert(PoolHeader* pool, Block* block)
{
    const auto [first, second] = ClassOf(SizeOf(block));
    Block*& head = pool->freeLists[first][second];
    block->previousFree = nullptr;
    block->nextFree = head;
    if (head) head->previousFree = block;
    head = block;
    pool->firstLevelBitmap |= 1u << first;
    pool->secondLevelBitmaps[first] |= 1u << second;
}

void Remove(PoolHeader* pool, Block* block)
{
    const auto [first, second] = ClassOf(SizeOf(block));
    if (block->nextFree) block->nextFree->previousFree = block->previousFree;
    if (block->previousFree)
        block->previousFree->nextFree = block->nextFree;
    else
        pool->freeLists[first][second] = block->nextFree;
    if (!pool->freeLists[first][second])
    {
        pool->secondLevelBitmaps[first] &= ~(1u << second);
        if (!pool->secondLevelBitmaps[first]) pool->firstLevelBitmap &= ~(1u << first);
    }
}

// The first block of the lowest non-empty list that holds only blocks of the size or more.
Block* FindFree(PoolHeader* pool, size_t size)
{
    auto [first, second] = ClassOf(size);
    uint32_t lists = pool->secondLevelBitmaps[first] & (~0u << second);
    if (!lists)
    {
        const uint32_t levels = pool->firstLevelBitmap & (~0u << (first + 1));
        if (!levels) return nullptr;
        first = std::countr_zero(levels);
        lists = pool->secondLevelBitmaps[first];
    }
    return pool->freeLists[first][std::countr_zero(lists)];
}

// Marks the next block as following a free one.
void LinkFreeToNext(Block* freeBlock)
{
    Block* next = NextOf(freeBlock);
    next->sizeAndFlags |= kPreviousFreeFlag;
    next->previousBlock = freeBlock;
}

// Gives an in-use block the given payload size, filing a large enough remainder as a free
// block. The block's successor is in use, so the remainder has no free neighbour to join.
void SplitTail(PoolHeader* pool, Block* block, size_t size)
{
    const size_t remainder = SizeOf(block) - size;
    if (remainder < kSplitThreshold) return;
    SetSize(block, size);
    Block* tail = NextOf(block);
    tail->sizeAndFlags = (remainder - kBlockHeaderSize) | kFreeFlag;
    Insert(pool, tail);
    LinkFreeToNext(tail);
}

// Joins the free successor of an in-use block to it.
void AbsorbNext(PoolHeader* pool, Block* block)
{
    Block* next = NextOf(block);
    Remove(pool, next);
    SetSize(block, SizeOf(block) + kBlockHeaderSize + SizeOf(next));
    NextOf(block)->sizeAndFlags &= ~kPreviousFreeFlag;
}

void CountIn(PoolHeader* pool, const Block* block)
{
    pool->usedSize += SizeOf(block) + kBlockHeaderSize;
    pool->maxSize = std::max(pool->maxSize, pool->usedSize);
}

void CountOut(PoolHeader* pool, const Block* block)
{
    pool->usedSize -= SizeOf(block) + kBlockHeaderSize;
}

} // namespace
} // namespace krPoolLayout

int InitMemoryPool(size_t size, void* memory)
{
    using namespace krPoolLayout;
    if (!memory || size < kMinPoolSize || size > kMaxPoolSize ||
        reinterpret_cast<uintptr_t>(memory) % kAlignment != 0)
        return -1;
    PoolHeader* pool = Header(memory);
    char* area = static_cast<char*>(memory) + kAreaOffset;
    if (pool->signature == kSignature) return int(SizeOf(BlockAt(area)));

    std::memset(pool, 0, sizeof(PoolHeader));
    pool->signature = kSignature;

    // Area record block, one large free block, and an empty in-use block that stops merging.
    const size_t areaSize = RoundDown(size - kAreaOffset);
    Block* recordBlock = BlockAt(area);
    recordBlock->sizeAndFlags = kMinPayload;
    Block* large = NextOf(recordBlock);
    large->sizeAndFlags = (areaSize - 3 * kBlockHeaderSize - kMinPayload) | kFreeFlag;
    Block* last = NextOf(large);
    last->sizeAndFlags = 0;
    LinkFreeToNext(large);
    Insert(pool, large);

    auto* record = reinterpret_cast<AreaRecord*>(PayloadOf(recordBlock));
    *record = {nullptr, last};
    pool->areaList = record;
    // The free block's header is free too: used plus every free block with its header
    // always makes the pool's size.
    pool->usedSize = pool->maxSize = size - SizeOf(large) - kBlockHeaderSize;
    return int(SizeOf(large));
}

void* PoolMalloc(size_t size, void* pool)
{
    using namespace krPoolLayout;
    if (size >= kBlockSizeLimit) return nullptr;
    size = RoundUpToClassStart(RequestSize(size));
    if (size >= kBlockSizeLimit) return nullptr;
    PoolHeader* header = Header(pool);
    Block* block = FindFree(header, size);
    if (!block) return nullptr;
    Remove(header, block);
    block->sizeAndFlags &= ~kFreeFlag;
    NextOf(block)->sizeAndFlags &= ~kPreviousFreeFlag;
    SplitTail(header, block, size);
    CountIn(header, block);
    return PayloadOf(block);
}

void PoolFree(void* pointer, void* pool)
{
    using namespace krPoolLayout;
    if (!pointer) return;
    PoolHeader* header = Header(pool);
    Block* block = BlockOf(pointer);
    CountOut(header, block);
    if (IsFree(NextOf(block))) AbsorbNext(header, block);
    if (block->sizeAndFlags & kPreviousFreeFlag)
    {
        Block* previous = block->previousBlock;
        Remove(header, previous);
        SetSize(previous, SizeOf(previous) + kBlockHeaderSize + SizeOf(block));
        block = previous;
    }
    block->sizeAndFlags |= kFreeFlag;
    Insert(header, block);
    LinkFreeToNext(block);
}

void* PoolRealloc(void* pointer, size_t size, void* pool)
{
    using namespace krPoolLayout;
    if (!pointer) return size ? PoolMalloc(size, pool) : nullptr;
    if (!size)
    {
        PoolFree(pointer, pool);
        return nullptr;
    }
    if (size >= kBlockSizeLimit) return nullptr;
    size = RequestSize(size);
    PoolHeader* header = Header(pool);
    Block* block = BlockOf(pointer);
    const size_t oldSize = SizeOf(block);
    Block* next = NextOf(block);
    const size_t withNext = IsFree(next) ? oldSize + kBlockHeaderSize + SizeOf(next) : oldSize;
    if (size > oldSize && size > withNext)
    {
        void* moved = PoolMalloc(size, pool);
        if (!moved) return nullptr;
        std::memcpy(moved, pointer, oldSize);
        PoolFree(pointer, pool);
        return moved;
    }
    CountOut(header, block);
    if (IsFree(next)) AbsorbNext(header, block);
    SplitTail(header, block, size);
    CountIn(header, block);
    return pointer;
}

int PoolUsedSize(const void* pool)
{
    using namespace krPoolLayout;
    return int(static_cast<const PoolHeader*>(pool)->usedSize);
}

int PoolMaxSize(const void* pool)
{
    using namespace krPoolLayout;
    return int(static_cast<const PoolHeader*>(pool)->maxSize);
}

size_t PoolPayloadSize(const void* pointer)
{
    using namespace krPoolLayout;
    return SizeOf(reinterpret_cast<const Block*>(static_cast<const char*>(pointer) - kBlockHeaderSize));
}
