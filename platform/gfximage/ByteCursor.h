#pragma once
// Bounds-checked walk through a file in memory: every read says whether the
// bytes were there.
#include "platform/gfximage/ByteOrder.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace gfx
{

class ByteCursor
{
public:
    explicit ByteCursor(std::span<const uint8_t> bytes, size_t position = 0)
        : bytes_(bytes), position_(position)
    {
    }

    size_t Position() const { return position_; }
    void Seek(size_t position) { position_ = position; }
    size_t Remaining() const { return position_ <= bytes_.size() ? bytes_.size() - position_ : 0; }

    // Null, and the cursor unchanged, when fewer than `count` bytes are left.
    const uint8_t* Take(size_t count)
    {
        if (count > Remaining()) return nullptr;
        const uint8_t* start = bytes_.data() + position_;
        position_ += count;
        return start;
    }

    bool Skip(size_t count) { return Take(count) != nullptr; }

    bool ReadU8(uint32_t& value)
    {
        const uint8_t* p = Take(1);
        if (p) value = *p;
        return p != nullptr;
    }

    bool ReadBe16(uint32_t& value)
    {
        const uint8_t* p = Take(2);
        if (p) value = LoadBe16(p);
        return p != nullptr;
    }

    bool ReadBe32(uint32_t& value)
    {
        const uint8_t* p = Take(4);
        if (p) value = LoadBe32(p);
        return p != nullptr;
    }

private:
    std::span<const uint8_t> bytes_;
    size_t position_;
};

} // namespace gfx
