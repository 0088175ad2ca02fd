/*
 * Vertex and index buffers keep their bytes in a vector and track every change: Lock and the
 * writable Bytes accessor move a version counter and widen a changed byte range, which
 * TakeChangedRange hands out and clears. Each Lock and Unlock is logged with the core's recorder,
 * failures included. IndexBuffer::RangeOf caches index ranges against the content version, so any
 * lock or write empties that cache at its next use.
 */
#include "platform/gfx/Buffers.h"

#include "platform/gfx/DeviceCore.h"

#include <algorithm>

namespace gfx
{
namespace
{

// A buffer drawn in ever new ranges (a stream of small draws) starts its memory afresh past this many.
constexpr size_t kMaxRememberedRanges = 1024;

} // namespace

Buffer::Buffer(std::shared_ptr<DeviceCore> core, ResourceType type, Format format, uint32_t length,
               uint32_t usage, Pool pool)
    : Resource(std::move(core), type, pool, usage, length), format_(format), bytes_(length, 0)
{
}

Buffer::~Buffer()
{
    Core().BeforeDestroy(*this);
}

BufferDesc Buffer::GetDesc() const
{
    BufferDesc d;
    d.format = format_;
    d.type = GetType();
    d.usage = GetUsage();
    d.pool = GetPool();
    d.size = Length();
    return d;
}

Result Buffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
    uint32_t length = Length();
    // Size 0 means the rest of the buffer: length 100 at offset 40 locks 60 bytes. The range test
    // subtracts rather than adds, so offset plus size cannot wrap around.
    if (size == 0 && offset <= length) size = length - offset;
    Result r = Result::Ok;
    if (!data || offset > length || size > length - offset)
        r = Result::InvalidCall;
    else
    {
        // Old contents are gone after a discard; make that visible.
        if ((flags & LockFlags::Discard) && (GetUsage() & Usage::Dynamic) && lockCount_ == 0)
        {
            std::fill(bytes_.begin(), bytes_.end(), kDiscardedByte);
            NoteChange(0, length);
        }
        ++lockCount_;
        // Every lock, whether the caller writes or not, counts as a change of its range.
        NoteChange(offset, offset + size);
        *data = bytes_.data() + offset;
    }
    // A failed lock clears the caller's pointer.
    if (data && r != Result::Ok) *data = nullptr;
    Core().recorder.Add({Call::LockBuffer, r, Id(), 0, {offset, size, flags}});
    return r;
}

void Buffer::NoteChange(uint32_t first, uint32_t end)
{
    // The version moves even for an empty range. A non-empty range widens the remembered one:
    // [10,20) and then [50,60) give [10,60).
    ++version_;
    if (first >= end) return;
    if (changedFirst_ >= changedEnd_)
        changedFirst_ = first, changedEnd_ = end;
    else
        changedFirst_ = std::min(changedFirst_, first), changedEnd_ = std::max(changedEnd_, end);
}

std::pair<uint32_t, uint32_t> Buffer::TakeChangedRange() const
{
    const std::pair<uint32_t, uint32_t> range{changedFirst_, changedEnd_};
    // The fields are mutable so a const buffer can hand its range over; afterwards the range is
    // empty until the next change.
    changedFirst_ = changedEnd_ = 0;
    return range;
}

Result Buffer::Unlock()
{
    // An Unlock with no lock open fails and changes nothing; a matched one moves the version.
    Result r = lockCount_ ? Result::Ok : Result::InvalidCall;
    if (lockCount_) --lockCount_, ++version_;
    Core().recorder.Add({Call::UnlockBuffer, r, Id(), 0, {}});
    return r;
}

VertexBuffer::VertexBuffer(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage, Pool pool)
    : Buffer(std::move(core), ResourceType::VertexBuffer, Format::Unknown, length, usage, pool)
{
}

Ref<VertexBuffer> VertexBuffer::Create(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage,
                                       Pool pool)
{
    return Ref<VertexBuffer>::Adopt(new VertexBuffer(std::move(core), length, usage, pool));
}

IndexBuffer::IndexBuffer(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage, Format format,
                         Pool pool)
    : Buffer(std::move(core), ResourceType::IndexBuffer, format, length, usage, pool)
{
}

IndexRange ScanIndices(const uint8_t* data, uint32_t size, uint32_t count)
{
    // With count 0 the result stays inverted, lowest 0xFFFFFFFF above highest 0.
    IndexRange range;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t v = ReadIndex(data, size, i);
        range.lowest = std::min(range.lowest, v);
        range.highest = std::max(range.highest, v);
    }
    return range;
}

IndexRange IndexBuffer::RangeOf(uint32_t first, uint32_t count) const
{
    const uint32_t size = IndexSize();
    // A locked buffer may be written through its lock at any time: nothing scanned stays true.
    if (IsLocked()) return ScanIndices(Bytes() + size_t(first) * size, size, count);
    // The whole cache is dropped when the bytes have moved on or when it already holds 1024
    // ranges.
    if (rangesVersion_ != ContentVersion() || ranges_.size() >= kMaxRememberedRanges)
    {
        ranges_.clear();
        rangesVersion_ = ContentVersion();
    }
    // The key puts first in the high 32 bits and count in the low: first 3, count 6 is (3 << 32) |
    // 6.
    const auto [at, fresh] = ranges_.try_emplace(uint64_t(first) << 32 | count);
    // Bytes() here is the const accessor, so scanning does not itself move the version.
    if (fresh) at->second = ScanIndices(Bytes() + size_t(first) * size, size, count);
    return at->second;
}

Ref<IndexBuffer> IndexBuffer::Create(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage,
                                     Format format, Pool pool)
{
    return Ref<IndexBuffer>::Adopt(new IndexBuffer(std::move(core), length, usage, format, pool));
}

} // namespace gfx
