// The script memory pool under fuzz-chosen allocations, reallocations and
// frees, against a model of the blocks that live: no two overlap, each keeps
// its bytes, and the statistics agree with them after every step (the used
// size counts exactly the live blocks with their headers, never exceeds the
// pool, and the maximum never falls behind it). Everything freed, the pool
// serves its largest block again.
#include "engine/vscript/krMemoryPool.h"
#include "fuzz/support/FuzzCheck.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace krPoolLayout
{

namespace
{

// The input as a stream of choices; zeros once it runs out.
class Choices
{
public:
    Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool Empty() const { return position_ >= size_; }
    uint32_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    uint32_t Word() { return Byte() | Byte() << 8; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

struct Live
{
    size_t size;
    uint8_t fill;
};

bool Holds(const void* payload, const Live& live)
{
    const auto* bytes = static_cast<const uint8_t*>(payload);
    return std::all_of(bytes, bytes + live.size, [&](uint8_t b) { return b == live.fill; });
}

// Mostly small requests, as the script library makes them, some up to the pool's size.
size_t RequestSize(Choices& choices)
{
    const uint32_t kind = choices.Byte();
    if (kind < 160) return kind % 130;
    if (kind < 240) return choices.Word() % 4096;
    return size_t(choices.Word()) << 4;
}

class PoolModel
{
public:
    explicit PoolModel(size_t size) : size_(size), memory_(std::make_unique<char[]>(size))
    {
        const int payload = InitMemoryPool(size, memory_.get());
        FUZZ_CHECK(payload > 0);
        initialUsed_ = PoolUsedSize(memory_.get());
        lastMax_ = PoolMaxSize(memory_.get());
        firstPayload_ = size_t(payload);
        // What is used and the one free block with its header make the pool.
        FUZZ_CHECK(size_t(initialUsed_) + firstPayload_ + kBlockHeaderSize == size);
    }

    void* Pool() { return memory_.get(); }
    bool Empty() const { return live_.empty(); }
    std::map<void*, Live>::iterator Pick(uint32_t choice)
    {
        return std::next(live_.begin(), std::ptrdiff_t(choice % live_.size()));
    }

    void Malloc(size_t size, uint8_t fill)
    {
        if (void* block = PoolMalloc(size, Pool())) Place(block, size, fill);
    }

    void Realloc(std::map<void*, Live>::iterator entry, size_t size, uint8_t fill)
    {
        const Live old = entry->second;
        const int usedBefore = PoolUsedSize(Pool());
        void* block = PoolRealloc(entry->first, size, Pool());
        if (size == 0)
        {
            FUZZ_CHECK(block == nullptr);
            live_.erase(entry);
            return;
        }
        if (!block)
        {
            // A failed reallocation leaves the old block as it was.
            FUZZ_CHECK(PoolUsedSize(Pool()) == usedBefore);
            FUZZ_CHECK(Holds(entry->first, old));
            return;
        }
        FUZZ_CHECK(Holds(block, {std::min(old.size, size), old.fill}));
        live_.erase(entry);
        Place(block, size, fill);
    }

    void Free(std::map<void*, Live>::iterator entry)
    {
        FUZZ_CHECK(Holds(entry->first, entry->second));
        PoolFree(entry->first, Pool());
        live_.erase(entry);
    }

    // Formatting a formatted pool keeps it as it is.
    void Reformat()
    {
        const int used = PoolUsedSize(Pool());
        FUZZ_CHECK(InitMemoryPool(size_, Pool()) >= 0);
        FUZZ_CHECK(PoolUsedSize(Pool()) == used);
    }

    void CheckStatistics()
    {
        size_t used = size_t(initialUsed_);
        const char* previousEnd = memory_.get();
        for (const auto& [block, state] : live_)
        {
            const size_t payload = PoolPayloadSize(block);
            FUZZ_CHECK(reinterpret_cast<uintptr_t>(block) % kAlignment == 0);
            FUZZ_CHECK(payload >= state.size);
            FUZZ_CHECK(static_cast<const char*>(block) - kBlockHeaderSize >= previousEnd);
            previousEnd = static_cast<const char*>(block) + payload;
            used += payload + kBlockHeaderSize;
        }
        FUZZ_CHECK(previousEnd <= memory_.get() + size_);
        const int reported = PoolUsedSize(Pool());
        FUZZ_CHECK(reported == int(used));
        FUZZ_CHECK(size_t(reported) <= size_);
        const int max = PoolMaxSize(Pool());
        FUZZ_CHECK(max >= std::max(lastMax_, reported) && size_t(max) <= size_);
        lastMax_ = max;
    }

    void FreeAll()
    {
        while (!live_.empty())
            Free(live_.begin());
        FUZZ_CHECK(PoolUsedSize(Pool()) == initialUsed_);
        // The freed blocks joined again into the one block formatting left: the
        // largest request that block serves (the start of its size class) succeeds.
        const size_t classStep = firstPayload_ < 128 ? 1 : size_t(1) << (std::bit_width(firstPayload_) - 6);
        void* whole = PoolMalloc(firstPayload_ & ~(classStep - 1), Pool());
        FUZZ_CHECK(whole != nullptr);
        PoolFree(whole, Pool());
        FUZZ_CHECK(PoolUsedSize(Pool()) == initialUsed_);
    }

private:
    void Place(void* block, size_t size, uint8_t fill)
    {
        std::memset(block, fill, size);
        live_[block] = {size, fill};
    }

    size_t size_;
    std::unique_ptr<char[]> memory_;
    int initialUsed_ = 0;
    int lastMax_ = 0;
    size_t firstPayload_ = 0;
    std::map<void*, Live> live_;
};

} // namespace

} // namespace krPoolLayout

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace krPoolLayout;
    Choices choices(data, size);
    // From the smallest pool up to 256 KiB, so that running out is common.
    const size_t poolSize = kMinPoolSize + (size_t(choices.Word()) << 2);
    PoolModel pool(poolSize);
    pool.CheckStatistics();
    for (int step = 0; step < 4096 && !choices.Empty(); ++step)
    {
        const uint32_t action = choices.Byte() % 16;
        const uint8_t fill = uint8_t(step * 37 + 11);
        if (action < 7 || pool.Empty())
            pool.Malloc(RequestSize(choices), fill);
        else if (action < 11)
            pool.Realloc(pool.Pick(choices.Word()), RequestSize(choices), fill);
        else if (action < 15)
            pool.Free(pool.Pick(choices.Word()));
        else
            pool.Reformat();
        pool.CheckStatistics();
    }
    pool.FreeAll();
    return 0;
}
