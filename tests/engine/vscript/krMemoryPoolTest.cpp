/*
 * Tests the pool allocator. InitMemoryPool formats caller memory into a pool header and one free
 * block, after which PoolMalloc, PoolRealloc and PoolFree hand out and take back aligned blocks
 * sized by size class. PoolUsedSize counts everything except free blocks and their headers, and
 * PoolMaxSize keeps the highest used figure. The helpers recompute the expected layout figures
 * from the pool's constants. Each test formats a fresh Pool before any other call on that memory,
 * and the last test checks random use against a model of every live block's size and fill byte.
 */
#include "engine/vscript/krMemoryPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <vector>

namespace krPoolLayout
{

namespace
{

constexpr size_t H = kBlockHeaderSize;

// The payload of the one free block that formatting leaves.
size_t InitialPayload(size_t poolSize)
{
    // The block area starts at the pool header rounded up to kAlignment. With the figures the
    // tests expect, a 3252-byte pool starts it at 3192 and rounds the 60 bytes left down to 56;
    // less three block headers and kMinPayload, that leaves a free payload of 24.
    const size_t areaOffset = (kPoolHeaderSize + kAlignment - 1) & ~(kAlignment - 1);
    return ((poolSize - areaOffset) & ~(kAlignment - 1)) - 3 * H - kMinPayload;
}

// The largest request a block of this payload serves: the start of its size class.
size_t LargestRequest(size_t payload)
{
    // From 128 up, a class keeps the top bit and the five below it, so a payload of 1020 serves at
    // most 1008, which is 1020 with its low four bits cleared.
    if (payload < 128) return payload;
    const int highest = std::bit_width(payload) - 1;
    return payload & ~((size_t(1) << (highest - 5)) - 1);
}

// True when all size bytes equal value, and also for a size of 0.
bool Holds(const void* payload, size_t size, uint8_t value)
{
    const auto* bytes = static_cast<const uint8_t*>(payload);
    return std::all_of(bytes, bytes + size, [value](uint8_t b) { return b == value; });
}

// Pool memory of exactly the given size, so that the sanitizer sees any write past it.
struct Pool
{
    explicit Pool(size_t size) : size(size), memory(std::make_unique<char[]>(size))
    {
        // payload holds what InitMemoryPool returned: the free block's payload, or -1 had the size
        // been refused.
        payload = InitMemoryPool(size, memory.get());
    }
    void* Get() { return memory.get(); }
    int Used() { return PoolUsedSize(Get()); }
    // Everything but the free block and its header.
    int InitialUsed() const { return int(size - InitialPayload(size) - H); }

    size_t size;
    std::unique_ptr<char[]> memory;
    int payload;
};

TEST(MemoryPoolTest, RefusesMemoryItCannotFormat)
{
    // Eight spare bytes keep the misaligned case, four bytes in, inside the buffer.
    auto buffer = std::make_unique<char[]>(kMinPoolSize + 8);
    struct Case
    {
        const char* what;
        void* memory;
        size_t size;
    };
    const Case cases[] = {
        {"null", nullptr, kMinPoolSize},
        {"empty", buffer.get(), 0},
        {"one byte short", buffer.get(), kMinPoolSize - 1},
        {"misaligned", buffer.get() + 4, kMinPoolSize},
        {"beyond the size classes", buffer.get(), kMaxPoolSize + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InitMemoryPool(c.size, c.memory), -1) << c.what;
    // The same buffer, aligned and of the smallest size, formats to the payload InitialPayload
    // computes.
    EXPECT_EQ(InitMemoryPool(kMinPoolSize, buffer.get()), int(InitialPayload(kMinPoolSize)));
}

// A free block of the given payload between two blocks in use.
void* FreeBlockOf(Pool& pool, size_t payload)
{
    // The 8-byte block taken after it keeps the freed block from merging with the pool's free
    // rest; the returned pointer is already freed and serves only to compare addresses.
    void* block = PoolMalloc(payload, pool.Get());
    PoolMalloc(8, pool.Get());
    PoolFree(block, pool.Get());
    return block;
}

// The layout works on 32-bit offsets, so its sizes are those of a 32-bit build
// whatever the size of a pointer.
TEST(MemoryPoolTest, SizesStatisticsAndSplitsKeepTheirFigures)
{
    Pool host(0x2800000);
    Pool smallest(3252);
    // One byte below the smallest pool used here, so formatting it must give -1.
    auto tooSmall = std::make_unique<char[]>(3251);

    Pool pool(65536);
    const int before = pool.Used();
    void* oneByte = PoolMalloc(1, pool.Get());
    // A 1-byte request costs kMinPayload plus one block header, 16 in all.
    const int oneByteUsed = pool.Used() - before;
    // Taking 24 bytes of a free block of 40 leaves a remainder of 16, a block of its
    // own; taking 32 leaves 8, which stays with the block.
    void* freeBlock = FreeBlockOf(pool, 40);
    // 40 less 24 leaves 16, the split threshold, so the rest becomes a block of its own, header
    // included; its 8-byte payload serves the next 8-byte request, 32 bytes past this block's
    // start.
    void* splitBlock = PoolMalloc(24, pool.Get());
    EXPECT_EQ(splitBlock, freeBlock);
    const size_t splitPayload = PoolPayloadSize(splitBlock);
    void* tail = PoolMalloc(8, pool.Get());
    freeBlock = FreeBlockOf(pool, 40);
    // 40 less 32 leaves 8, under the threshold, so the block keeps all 40.
    void* keptBlock = PoolMalloc(32, pool.Get());
    EXPECT_EQ(keptBlock, freeBlock);
    const size_t keptPayload = PoolPayloadSize(keptBlock);
    // Shrinking in place splits by the same rule.
    void* shrunk = PoolMalloc(64, pool.Get());
    PoolMalloc(8, pool.Get());
    // 56 is 8 short of 64, so nothing splits; 48 then leaves 16 and splits.
    PoolRealloc(shrunk, 56, pool.Get());
    const size_t shrunkBy8 = PoolPayloadSize(shrunk);
    PoolRealloc(shrunk, 48, pool.Get());
    const size_t shrunkBy16 = PoolPayloadSize(shrunk);

    // The host pool's used size of 3216 is 0x2800000 less its 41939816-byte free block and that
    // block's 8-byte header, and its peak equals it before any request.
    const struct
    {
        const char* what;
        int64_t figure;
        int64_t expected;
    } figures[] = {
        {"pool header", int64_t(kPoolHeaderSize), 3188},
        {"block header", int64_t(kBlockHeaderSize), 8},
        {"split threshold", int64_t(kSplitThreshold), 16},
        {"formatting 3251 bytes", InitMemoryPool(3251, tooSmall.get()), -1},
        {"free block of the smallest pool", smallest.payload, 24},
        {"free block of the host's pool", host.payload, 41939816},
        {"used size of the host's pool", PoolUsedSize(host.Get()), 3216},
        {"largest size of the host's pool", PoolMaxSize(host.Get()), 3216},
        {"payload of a 1-byte request", int64_t(PoolPayloadSize(oneByte)), 8},
        {"used size of a 1-byte request", oneByteUsed, 16},
        {"a remainder of 16 split off", int64_t(splitPayload), 24},
        {"the remainder serves the next request", static_cast<char*>(tail) - static_cast<char*>(splitBlock),
         32},
        {"a remainder of 8 kept", int64_t(keptPayload), 40},
        {"shrinking by 8", int64_t(shrunkBy8), 64},
        {"shrinking by 16", int64_t(shrunkBy16), 48},
        {"formatting a formatted pool", InitMemoryPool(pool.size, pool.Get()), 8},
    };
    for (const auto& figure : figures)
        EXPECT_EQ(figure.figure, figure.expected) << figure.what;
}

TEST(MemoryPoolTest, FormattingLeavesOneFreeBlockAndCountsTheRestAsUsed)
{
    // Sizes a few bytes past the minimum and the uneven 65541 exercise the rounding down of the
    // block area that InitialPayload mirrors.
    for (size_t size : {kMinPoolSize, kMinPoolSize + 3, kMinPoolSize + 4, size_t(65541), size_t(0x2800000)})
    {
        SCOPED_TRACE(size);
        Pool pool(size);
        ASSERT_EQ(pool.payload, int(InitialPayload(size)));
        // Used counts the pool header, padding and the held-back space, which is all but the free
        // block and its header.
        EXPECT_EQ(pool.Used(), int(size - H) - pool.payload);
        EXPECT_EQ(PoolMaxSize(pool.Get()), pool.Used());

        // The whole block is usable, and nothing lies past the end of the memory.
        const size_t largest = LargestRequest(size_t(pool.payload));
        void* block = PoolMalloc(largest, pool.Get());
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xAB, PoolPayloadSize(block));
        // One byte more rounds up to the next size class, which this block cannot hold.
        EXPECT_EQ(PoolMalloc(largest + 1, pool.Get()), nullptr);
        // Taken whole, the block makes the pool full, never more than full.
        const size_t taken = PoolPayloadSize(block) + H;
        EXPECT_EQ(pool.Used(), pool.InitialUsed() + int(taken));
        // The pool reaches its full size only when the largest request took the free block whole,
        // leaving no split-off rest.
        EXPECT_EQ(taken == size_t(pool.payload) + H, pool.Used() == int(size));
        EXPECT_LE(PoolMaxSize(pool.Get()), int(size));
        PoolFree(block, pool.Get());
        EXPECT_EQ(pool.Used(), pool.InitialUsed());
    }
}

TEST(MemoryPoolTest, RequestsRoundUpToTheirSizeClass)
{
    struct Case
    {
        size_t request;
        size_t payload;
    };
    // Requests round up to a multiple of 8 at least, and past 256 to a step of one thirty-second
    // of their top power of two: 1000 steps by 16 to 1008, and 4097 steps by 128 to 4224.
    const Case cases[] = {
        {0, kMinPayload}, {1, kMinPayload}, {kMinPayload, kMinPayload},
        {17, 24},         {100, 104},       {127, 128},
        {128, 128},       {129, 136},       {1000, 1008},
        {4096, 4096},     {4097, 4224},
    };
    Pool pool(65536);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        const int before = pool.Used();
        void* block = PoolMalloc(c.request, pool.Get());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % kAlignment, 0u);
        EXPECT_EQ(PoolPayloadSize(block), c.payload);
        EXPECT_EQ(pool.Used(), before + int(c.payload + H));
    }
}

TEST(MemoryPoolTest, FreedNeighboursMergeIntoOneBlock)
{
    // Four 40-byte blocks; the last keeps the freed ones apart from the pool's free rest.
    struct Case
    {
        std::vector<int> freeOrder;
        size_t merged;
    };
    // The merged payload is the freed payloads plus the headers the merge absorbed, one for two
    // blocks and two for three.
    const Case cases[] = {
        {{0, 1}, 2 * 40 + H},        // with the following block
        {{1, 0}, 2 * 40 + H},        // into the preceding block
        {{0, 2, 1}, 3 * 40 + 2 * H}, // both sides at once
    };
    for (const Case& c : cases)
    {
        Pool pool(65536);
        void* blocks[4];
        for (void*& block : blocks)
            block = PoolMalloc(40, pool.Get());
        const int used = pool.Used();
        for (int index : c.freeOrder)
            PoolFree(blocks[index], pool.Get());
        // Freeing lowers the used size by each block's payload and header, whether it merged or
        // not.
        EXPECT_EQ(pool.Used(), used - int(c.freeOrder.size() * (40 + H)));

        void* reused = PoolMalloc(c.merged, pool.Get());
        EXPECT_EQ(reused, blocks[0]);
        EXPECT_EQ(PoolPayloadSize(reused), c.merged);
        PoolFree(reused, pool.Get());
        for (int index = 1; index < 4; ++index)
            if (std::find(c.freeOrder.begin(), c.freeOrder.end(), index) == c.freeOrder.end())
                PoolFree(blocks[index], pool.Get());
        // With the rest freed, everything merges back into the pool's free rest, and the largest
        // request fits again.
        EXPECT_EQ(pool.Used(), pool.InitialUsed());
        EXPECT_NE(PoolMalloc(LargestRequest(size_t(pool.payload)), pool.Get()), nullptr);
    }
}

TEST(MemoryPoolTest, FormattingAFormattedPoolKeepsItsBlocks)
{
    Pool pool(65536);
    void* block = PoolMalloc(100, pool.Get());
    std::memset(block, 7, 100);
    const int used = pool.Used();

    // On memory that is already formatted, InitMemoryPool returns kMinPayload and leaves the
    // blocks, their bytes and the used size as they were.
    EXPECT_EQ(InitMemoryPool(pool.size, pool.Get()), int(kMinPayload));
    EXPECT_EQ(pool.Used(), used);
    EXPECT_TRUE(Holds(block, 100, 7));
    PoolFree(block, pool.Get());
    EXPECT_EQ(pool.Used(), pool.InitialUsed());
}

TEST(MemoryPoolTest, ReallocHandlesNullAndZeroAndWorksInPlaceWhereItCan)
{
    Pool pool(65536);
    // Null with size 0 allocates nothing; null with a size acts as PoolMalloc.
    EXPECT_EQ(PoolRealloc(nullptr, 0, pool.Get()), nullptr);
    EXPECT_EQ(pool.Used(), pool.InitialUsed());

    void* block = PoolRealloc(nullptr, 200, pool.Get());
    ASSERT_NE(block, nullptr);
    std::memset(block, 3, 200);
    // The guard follows the block, so the rest that shrinking splits off lies between them and can
    // be taken back, while growing past 200 has to move the block.
    void* guard = PoolMalloc(8, pool.Get());

    // Shrinking splits the rest off in place; growing takes it back in place.
    EXPECT_EQ(PoolRealloc(block, 50, pool.Get()), block);
    // 50 rounds up to 56, so 144 bytes, header included, split off.
    EXPECT_EQ(PoolPayloadSize(block), 56u);
    EXPECT_EQ(PoolRealloc(block, 200, pool.Get()), block);
    EXPECT_EQ(PoolPayloadSize(block), 200u);
    EXPECT_TRUE(Holds(block, 50, 3));
    std::memset(block, 4, 200);

    // No free successor: the block moves and keeps its bytes.
    void* moved = PoolRealloc(block, 300, pool.Get());
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, block);
    EXPECT_TRUE(Holds(moved, 200, 4));

    // Size 0 frees the block and returns null, which the used size coming back to its start
    // confirms.
    EXPECT_EQ(PoolRealloc(moved, 0, pool.Get()), nullptr);
    PoolFree(guard, pool.Get());
    PoolFree(nullptr, pool.Get());
    EXPECT_EQ(pool.Used(), pool.InitialUsed());
}

TEST(MemoryPoolTest, ExhaustionReturnsNullAndLeavesTheOldBlockAlone)
{
    Pool pool(16384);
    void* block = PoolMalloc(1000, pool.Get());
    std::memset(block, 9, 1000);
    std::vector<void*> rest;
    // Fills the pool with 512-byte blocks until a request fails, leaving less than one such block
    // free.
    while (void* more = PoolMalloc(512, pool.Get()))
        rest.push_back(more);
    const int used = pool.Used();

    // 4000 is more than the pool has left and 1 << 30 more than it ever had; SIZE_MAX, rounded up
    // to a class, would pass the top of size_t.
    for (size_t size : {size_t(4000), size_t(1) << 30, SIZE_MAX})
    {
        SCOPED_TRACE(size);
        EXPECT_EQ(PoolRealloc(block, size, pool.Get()), nullptr);
        EXPECT_EQ(PoolMalloc(size, pool.Get()), nullptr);
        EXPECT_EQ(pool.Used(), used);
        EXPECT_TRUE(Holds(block, 1000, 9));
    }
    // Failed requests never raised the peak above the used size.
    EXPECT_EQ(PoolMaxSize(pool.Get()), used);
}

// Random allocations, reallocations and frees against a model of what each block holds.
TEST(MemoryPoolTest, RandomUseAgreesWithAShadowModel)
{
    Pool pool(256 * 1024);
    struct Live
    {
        size_t size;
        uint8_t fill;
    };
    std::map<void*, Live> live;
    // A fixed seed makes every run take the same steps.
    std::mt19937 random(20240611);
    auto pick = [&](size_t bound) { return size_t(random() % bound); };
    // One pick in eight asks for up to 16384 bytes, enough to run the pool out; the rest stay
    // within 256.
    auto pickSize = [&] { return pick(8) == 0 ? 1 + pick(16384) : 1 + pick(256); };
    auto pickLive = [&] { return std::next(live.begin(), std::ptrdiff_t(pick(live.size()))); };
    auto place = [&](void* block, size_t size)
    {
        const uint8_t fill = uint8_t(random());
        std::memset(block, fill, size);
        live[block] = {size, fill};
    };

    int failures = 0;
    int lastMax = PoolMaxSize(pool.Get());
    for (int step = 0; step < 10000; ++step)
    {
        const size_t action = pick(20);
        // Of twenty picks, 8 allocate, 5 reallocate and 7 free; with nothing live, the step
        // allocates.
        if (action < 8 || live.empty())
        {
            const size_t size = pickSize();
            if (void* block = PoolMalloc(size, pool.Get()))
                place(block, size);
            else
                ++failures;
        }
        else if (action < 13)
        {
            const auto entry = pickLive();
            const Live old = entry->second;
            const size_t size = pickSize();
            const int usedBefore = pool.Used();
            void* block = PoolRealloc(entry->first, size, pool.Get());
            if (!block)
            {
                ++failures;
                // A failed realloc must leave the used size and the old block's bytes untouched.
                ASSERT_EQ(pool.Used(), usedBefore);
                ASSERT_TRUE(Holds(entry->first, old.size, old.fill));
                continue;
            }
            // A moved or resized block keeps the bytes that both sizes share.
            ASSERT_TRUE(Holds(block, std::min(old.size, size), old.fill));
            live.erase(entry);
            place(block, size);
        }
        else
        {
            const auto entry = pickLive();
            ASSERT_TRUE(Holds(entry->first, entry->second.size, entry->second.fill));
            PoolFree(entry->first, pool.Get());
            live.erase(entry);
        }

        // The model's used size is the pool's initial figure plus each live block's payload and
        // header.
        size_t expectedUsed = size_t(pool.InitialUsed());
        for (const auto& [block, state] : live)
        {
            ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % kAlignment, 0u);
            ASSERT_GE(PoolPayloadSize(block), state.size);
            expectedUsed += PoolPayloadSize(block) + H;
        }
        ASSERT_EQ(pool.Used(), int(expectedUsed)) << "step " << step;
        // The peak never falls and never sits below the current used size.
        ASSERT_GE(PoolMaxSize(pool.Get()), std::max(lastMax, pool.Used()));
        lastMax = PoolMaxSize(pool.Get());
    }
    EXPECT_GT(failures, 0) << "the pool never ran out; the test misses the exhaustion paths";

    for (const auto& [block, state] : live)
    {
        ASSERT_TRUE(Holds(block, state.size, state.fill));
        PoolFree(block, pool.Get());
    }
    EXPECT_EQ(pool.Used(), pool.InitialUsed());
    // With everything freed the pool is one block again, so the largest request fits.
    EXPECT_NE(PoolMalloc(LargestRequest(size_t(pool.payload)), pool.Get()), nullptr);
}

} // namespace

} // namespace krPoolLayout
