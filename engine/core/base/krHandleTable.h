#pragma once
// The live objects of one handle family: a flat open-addressed table keyed by
// handle, at most half full, so a lookup is nearly always one probe. A
// multiplicative hash places entries, so handles that stay alive at a regular
// stride do not pile up on one slot; removal shifts later entries back, so no
// tombstones build up as objects come and go.
#include <cstddef>
#include <cstdint>
#include <vector>

class krHandleTable
{
public:
    // The object of a handle, null when it is not in the table (0 never is).
    void* Find(uint64_t handle) const
    {
        if (slots_.empty()) return nullptr;
        for (size_t i = Home(handle);; i = (i + 1) & mask_)
        {
            const Slot& slot = slots_[i];
            if (slot.handle == handle) return slot.object;
            if (slot.handle == 0) return nullptr;
        }
    }
    // The handle is not 0 and not in the table yet.
    void Insert(uint64_t handle, void* object);
    void Erase(uint64_t handle);
    size_t Size() const { return count_; }

private:
    struct Slot
    {
        uint64_t handle = 0; // 0: free
        void* object = nullptr;
    };

    size_t Home(uint64_t handle) const { return size_t((handle * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow();

    std::vector<Slot> slots_; // a power of two, at most half full
    size_t mask_ = 0;
    unsigned shift_ = 63; // 64 less the bits of a slot index
    size_t count_ = 0;
};
