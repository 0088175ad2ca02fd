/*
 * Byte streams over a std::vector that keep their own int32 position. The reader's size, and so
 * every read, is capped at 2^31 - 1 bytes. The writer overwrites from its position, grows the
 * vector past the end, and stops at the same cap.
 */
#include "engine/core/io/krMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
constexpr size_t kLargest = size_t(std::numeric_limits<int32_t>::max());
}

krMemoryReadStream::krMemoryReadStream(std::vector<uint8_t> bytes, const krString& name)
    : bytes_(std::move(bytes))
{
    SetName(name);
    // A vector larger than int32 max is exposed only up to that size.
    SetSize(int32_t(std::min(bytes_.size(), kLargest)));
}

int32_t krMemoryReadStream::ReadBytes(void* buffer, int32_t count)
{
    // A position at or past the size, or a count of zero or less, reads nothing.
    const int32_t available = std::min(count, GetSize() - position_);
    if (available <= 0) return 0;
    std::memcpy(buffer, bytes_.data() + position_, size_t(available));
    position_ += available;
    return available;
}

bool krMemoryReadStream::SeekTo(int32_t position)
{
    // Any position is accepted; a read from past the end then returns 0.
    position_ = position;
    return true;
}

krMemoryWriteStream::krMemoryWriteStream(const krString& name)
{
    SetName(name);
}

int32_t krMemoryWriteStream::WriteBytes(const void* buffer, int32_t count)
{
    // For example, at position kLargest - 10 a write of 100 bytes takes only 10.
    const int32_t room = int32_t(kLargest) - position_;
    const int32_t taken = std::min(count, room);
    if (taken <= 0) return 0;
    const size_t end = size_t(position_) + size_t(taken);
    // After a seek past the end, resize fills the gap with zero bytes before the copy.
    if (end > bytes_.size()) bytes_.resize(end);
    std::memcpy(bytes_.data() + position_, buffer, size_t(taken));
    position_ += taken;
    return taken;
}

bool krMemoryWriteStream::SeekTo(int32_t position)
{
    position_ = position;
    return true;
}
