/*
 * A two-level segregated-fit allocator that lives wholly inside memory the caller supplies. A
 * header at the start holds the free lists by size class and two levels of bitmaps that mark which
 * lists are non-empty. The header is followed by one area: a record block, the free blocks and
 * blocks in use, and an empty in-use block at the end. Every link is an offset from the pool's
 * start, with 0 meaning none. InitMemoryPool must run first. PoolMalloc, PoolFree and PoolRealloc
 * then keep one rule: no two free blocks are ever adjacent, and each block after a free block
 * holds that block's offset and flag.
 */
#include "engine/vscript/krMemoryPool.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace krPoolLayout
{
namespace
{

// Sizes are kept as multiples of kAlignment, so the two low bits of sizeAndFlags are free to carry
// the flags.
constexpr uint32_t kFreeFlag = 1;
constexpr uint32_t kPreviousFreeFlag = 2;
constexpr uint32_t kFlags = kFreeFlag | kPreviousFreeFlag;

// The first block's payload: the one area of the pool.
struct AreaRecord
{
    Offset next;
    Offset lastBlock;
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

// Small sizes are spread linearly over the lists of first level 0. Any larger size is filed by its
// highest bit h, and its second level comes from the kSecondLevelBits bits just below h.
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
    // Every block gets at least kMinPayload, so that it can hold the free-list links once it is
    // freed.
    return size < kMinPayload ? kMinPayload : RoundUp(size);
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
    block->sizeAndFlags = uint32_t(size) | (block->sizeAndFlags & kFlags);
}

// The pool's header with the translation between its offsets and addresses.
class Pool
{
public:
    explicit Pool(void* memory) : base_(static_cast<char*>(memory)) {}
    PoolHeader& Header() const { return *reinterpret_cast<PoolHeader*>(base_); }
    // Offset 0 is the pool header, never a block, so it serves as null.
    Block* At(Offset offset) const { return offset ? BlockAt(base_ + offset) : nullptr; }
    Offset OffsetOf(const void* address) const
    {
        return address ? Offset(static_cast<const char*>(address) - base_) : 0;
    }

private:
    char* base_;
};

// The block goes to the head of its class list, and both bitmaps mark that list as non-empty.
void Insert(const Pool& pool, Block* block)
{
    PoolHeader& header = pool.Header();
    const auto [first, second] = ClassOf(SizeOf(block));
    Offset& head = header.freeLists[first][second];
    block->previousFree = 0;
    block->nextFree = head;
    if (head) pool.At(head)->previousFree = pool.OffsetOf(block);
    head = pool.OffsetOf(block);
    header.firstLevelBitmap |= 1u << first;
    header.secondLevelBitmaps[first] |= 1u << second;
}

void Remove(const Pool& pool, Block* block)
{
    PoolHeader& header = pool.Header();
    const auto [first, second] = ClassOf(SizeOf(block));
    if (block->nextFree) pool.At(block->nextFree)->previousFree = block->previousFree;
    if (block->previousFree)
        pool.At(block->previousFree)->nextFree = block->nextFree;
    else
        header.freeLists[first][second] = block->nextFree;
    // A bitmap bit is cleared only when its list has emptied, and the first-level bit only when
    // every list of that level has.
    if (!header.freeLists[first][second])
    {
        header.secondLevelBitmaps[first] &= ~(1u << second);
        if (!header.secondLevelBitmaps[first]) header.firstLevelBitmap &= ~(1u << first);
    }
}

// The first block of the lowest non-empty list that holds only blocks of the size or more.
Block* FindFree(const Pool& pool, size_t size)
{
    const PoolHeader& header = pool.Header();
    auto [first, second] = ClassOf(size);
    // The search takes the lists of the same first level at the request's class or above. Failing
    // that, it takes any list of the lowest non-empty first level above it, whose blocks are all
    // larger.
    uint32_t lists = header.secondLevelBitmaps[first] & (~0u << second);
    if (!lists)
    {
        const uint32_t levels = header.firstLevelBitmap & (~0u << (first + 1));
        if (!levels) return nullptr;
        first = std::countr_zero(levels);
        lists = header.secondLevelBitmaps[first];
    }
    return pool.At(header.freeLists[first][std::countr_zero(lists)]);
}

// Marks the next block as following a free one.
void LinkFreeToNext(const Pool& pool, Block* freeBlock)
{
    // The successor keeps the free block's offset, so that freeing the successor can find this
    // block and join it. The zero-size last block ensures every real block has a successor.
    Block* next = NextOf(freeBlock);
    next->sizeAndFlags |= kPreviousFreeFlag;
    next->previousBlock = pool.OffsetOf(freeBlock);
}

// Gives an in-use block the given payload size, filing a large enough remainder as a free
// block. The block's successor is in use, so the remainder has no free neighbour to join.
void SplitTail(const Pool& pool, Block* block, size_t size)
{
    const size_t remainder = SizeOf(block) - size;
    // A remainder too small to be worth a block of its own stays in the block's payload.
    if (remainder < kSplitThreshold) return;
    SetSize(block, size);
    Block* tail = NextOf(block);
    // The tail's size excludes its own header; its previous-free flag stays clear because the
    // block before it is in use.
    tail->sizeAndFlags = uint32_t(remainder - kBlockHeaderSize) | kFreeFlag;
    Insert(pool, tail);
    LinkFreeToNext(pool, tail);
}

// Joins the free successor of an in-use block to it.
void AbsorbNext(const Pool& pool, Block* block)
{
    Block* next = NextOf(block);
    Remove(pool, next);
    SetSize(block, SizeOf(block) + kBlockHeaderSize + SizeOf(next));
    // After the merge the block's new successor follows an in-use block.
    NextOf(block)->sizeAndFlags &= ~kPreviousFreeFlag;
}

void CountIn(const Pool& pool, const Block* block)
{
    PoolHeader& header = pool.Header();
    // Each block counts with its header.
    header.usedSize += uint32_t(SizeOf(block) + kBlockHeaderSize);
    header.maxSize = std::max(header.maxSize, header.usedSize);
}

void CountOut(const Pool& pool, const Block* block)
{
    pool.Header().usedSize -= uint32_t(SizeOf(block) + kBlockHeaderSize);
}

} // namespace
} // namespace krPoolLayout

int InitMemoryPool(size_t size, void* memory)
{
    using namespace krPoolLayout;
    if (!memory || size < kMinPoolSize || size > kMaxPoolSize ||
        reinterpret_cast<uintptr_t>(memory) % kAlignment != 0)
        return -1;
    const Pool pool(memory);
    PoolHeader& header = pool.Header();
    char* area = static_cast<char*>(memory) + kAreaOffset;
    // Memory that already carries the signature is left as it is and is not set up again.
    if (header.signature == kSignature) return int(SizeOf(BlockAt(area)));

    std::memset(&header, 0, sizeof(PoolHeader));
    header.signature = kSignature;

    // Area record block, one large free block, and an empty in-use block that stops merging.
    // The area is measured from where it starts, so that it ends inside the memory.
    const size_t areaSize = RoundDown(size - kAreaOffset);
    Block* recordBlock = BlockAt(area);
    recordBlock->sizeAndFlags = kMinPayload;
    Block* large = NextOf(recordBlock);
    // The large free block gets the area minus the three block headers and the record's payload.
    large->sizeAndFlags = uint32_t(areaSize - 3 * kBlockHeaderSize - kMinPayload) | kFreeFlag;
    Block* last = NextOf(large);
    // This block, of size 0 and in use, ends the area: NextOf stops at it, and no free block can
    // ever merge past it.
    last->sizeAndFlags = 0;
    LinkFreeToNext(pool, large);
    Insert(pool, large);

    auto* record = reinterpret_cast<AreaRecord*>(PayloadOf(recordBlock));
    *record = {0, pool.OffsetOf(last)};
    header.areaList = pool.OffsetOf(record);
    // The free block's header is free too: used plus every free block with its header
    // always makes the pool's size.
    header.usedSize = header.maxSize = uint32_t(size - SizeOf(large) - kBlockHeaderSize);
    return int(SizeOf(large));
}

void* PoolMalloc(size_t size, void* memory)
{
    using namespace krPoolLayout;
    // The first check keeps a huge size from overflowing while it is rounded; the second catches a
    // size that rounding has pushed over the limit.
    if (size >= kBlockSizeLimit) return nullptr;
    size = RoundUpToClassStart(RequestSize(size));
    if (size >= kBlockSizeLimit) return nullptr;
    const Pool pool(memory);
    Block* block = FindFree(pool, size);
    if (!block) return nullptr;
    Remove(pool, block);
    block->sizeAndFlags &= ~kFreeFlag;
    // The successor no longer follows a free block, so PoolFree will not try to merge backwards
    // into this one.
    NextOf(block)->sizeAndFlags &= ~kPreviousFreeFlag;
    // A block found in a higher class may be much larger than the request; SplitTail returns the
    // excess as a free block.
    SplitTail(pool, block, size);
    CountIn(pool, block);
    return PayloadOf(block);
}

void PoolFree(void* pointer, void* memory)
{
    using namespace krPoolLayout;
    if (!pointer) return;
    const Pool pool(memory);
    Block* block = BlockOf(pointer);
    // The block is counted out at its own size, before any merge changes that size.
    CountOut(pool, block);
    // The free successor is absorbed first, while the block's header is still its own. Then the
    // block joins a free predecessor, so that at most one free block is left.
    if (IsFree(NextOf(block))) AbsorbNext(pool, block);
    if (block->sizeAndFlags & kPreviousFreeFlag)
    {
        Block* previous = pool.At(block->previousBlock);
        Remove(pool, previous);
        SetSize(previous, SizeOf(previous) + kBlockHeaderSize + SizeOf(block));
        block = previous;
    }
    block->sizeAndFlags |= kFreeFlag;
    Insert(pool, block);
    LinkFreeToNext(pool, block);
}

void* PoolRealloc(void* pointer, size_t size, void* memory)
{
    using namespace krPoolLayout;
    // A null pointer behaves as PoolMalloc, and a size of 0 behaves as PoolFree and returns null.
    if (!pointer) return size ? PoolMalloc(size, memory) : nullptr;
    if (!size)
    {
        PoolFree(pointer, memory);
        return nullptr;
    }
    if (size >= kBlockSizeLimit) return nullptr;
    size = RequestSize(size);
    const Pool pool(memory);
    Block* block = BlockOf(pointer);
    const size_t oldSize = SizeOf(block);
    Block* next = NextOf(block);
    // This is the room the block could have in place: its own payload, plus the free successor and
    // that successor's header.
    const size_t withNext = IsFree(next) ? oldSize + kBlockHeaderSize + SizeOf(next) : oldSize;
    if (size > oldSize && size > withNext)
    {
        void* moved = PoolMalloc(size, memory);
        if (!moved) return nullptr;
        // Only the old payload is copied. The new block is at least as large, because the request
        // exceeds even the room available in place.
        std::memcpy(moved, pointer, oldSize);
        PoolFree(pointer, memory);
        return moved;
    }
    // In place, the block may grow into its free successor or shrink. SplitTail frees whatever
    // lies beyond the request, and the block is counted again at its new size.
    CountOut(pool, block);
    if (IsFree(next)) AbsorbNext(pool, block);
    SplitTail(pool, block, size);
    CountIn(pool, block);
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

// This gives the block's rounded payload size, which can exceed the size that was asked for.
size_t PoolPayloadSize(const void* pointer)
{
    using namespace krPoolLayout;
    return SizeOf(reinterpret_cast<const Block*>(static_cast<const char*>(pointer) - kBlockHeaderSize));
}
