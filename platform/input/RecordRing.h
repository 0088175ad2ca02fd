#pragma once
// The records a device keeps between reads. A full ring keeps the oldest and
// drops what comes after, as the buffers of the desktop input API do.
#include "platform/input/InputTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace input
{

class RecordRing
{
public:
    // Drops what is held.
    void SetCapacity(uint32_t capacity);
    uint32_t GetCapacity() const { return uint32_t(slots_.size()); }
    uint32_t GetSize() const { return size_; }

    // False when full: the record is dropped.
    bool Push(const Record& record);
    // Moves the oldest records into out, as many as fit; returns how many.
    uint32_t Take(std::span<Record> out);
    void Clear();

private:
    std::vector<Record> slots_;
    uint32_t head_ = 0;
    uint32_t size_ = 0;
};

} // namespace input
