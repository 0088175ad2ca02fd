#pragma once
// Vertex and index buffers with real bytes. Locks take a byte range (size 0 means
// to the end); a buffer may be locked more than once and is unlocked by as many
// Unlock calls. On dynamic buffers a discard lock hands out fresh storage whose
// old contents are gone (the bytes are overwritten with a fill pattern so that
// code relying on them shows up in tests); a no-overwrite lock keeps them.
#include "platform/gfx/Resource.h"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gfx
{

struct BufferDesc
{
    Format format = Format::Unknown; // Index16/Index32 for index buffers
    ResourceType type = ResourceType::VertexBuffer;
    uint32_t usage = 0;
    Pool pool = Pool::Managed;
    uint32_t size = 0;
};

// The byte a discard lock leaves in the buffer.
constexpr uint8_t kDiscardedByte = 0xDD;

class Buffer : public Resource
{
public:
    BufferDesc GetDesc() const;
    ~Buffer() override;
    uint32_t Length() const { return uint32_t(bytes_.size()); }
    // Writable access counts as a change of all the bytes.
    uint8_t* Bytes()
    {
        NoteChange(0, Length());
        return bytes_.data();
    }
    const uint8_t* Bytes() const { return bytes_.data(); }

    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    Result Unlock();
    bool IsLocked() const { return lockCount_ > 0; }
    // Moves on with every writable access, lock and unlock: a copy of the bytes
    // made at one version is behind once it differs.
    uint64_t ContentVersion() const { return version_; }
    // The bytes changed since the last call, as [first, end) (empty: none):
    // what a copy of the buffer kept up to date must take again.
    std::pair<uint32_t, uint32_t> TakeChangedRange() const;

protected:
    Buffer(std::shared_ptr<DeviceCore> core, ResourceType type, Format format, uint32_t length,
           uint32_t usage, Pool pool);
    Format BufferFormat() const { return format_; }

private:
    Format format_;
    void NoteChange(uint32_t first, uint32_t end);

    uint32_t lockCount_ = 0;
    uint64_t version_ = 0;
    mutable uint32_t changedFirst_ = 0, changedEnd_ = 0;
    std::vector<uint8_t> bytes_;
};

class VertexBuffer : public Buffer
{
public:
    static Ref<VertexBuffer> Create(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage,
                                    Pool pool);

private:
    VertexBuffer(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage, Pool pool);
};

// Index i of an array of indices of `size` bytes (2 or 4), as fixed-size loads.
inline uint32_t ReadIndex(const uint8_t* data, uint32_t size, size_t i)
{
    if (size == 2)
    {
        uint16_t v;
        std::memcpy(&v, data + 2 * i, 2);
        return v;
    }
    uint32_t v;
    std::memcpy(&v, data + 4 * i, 4);
    return v;
}

// The lowest and highest of some indices.
struct IndexRange
{
    uint32_t lowest = 0xFFFFFFFFu;
    uint32_t highest = 0;
};

// The range of `count` indices of `size` bytes from the start of `data`.
IndexRange ScanIndices(const uint8_t* data, uint32_t size, uint32_t count);

class IndexBuffer : public Buffer
{
public:
    static Ref<IndexBuffer> Create(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage,
                                   Format format, Pool pool);

    Format IndexFormat() const { return BufferFormat(); }
    uint32_t IndexSize() const { return IndexFormat() == Format::Index32 ? 4 : 2; }
    // The range of `count` indices from index `first` on, which must lie in the
    // buffer. Meshes draw the same ranges frame after frame: each is scanned
    // once and remembered until the bytes change.
    IndexRange RangeOf(uint32_t first, uint32_t count) const;

private:
    IndexBuffer(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage, Format format, Pool pool);

    // Scanned ranges by first index and count, all of the content version `rangesVersion_`.
    mutable std::unordered_map<uint64_t, IndexRange> ranges_;
    mutable uint64_t rangesVersion_ = 0;
};

} // namespace gfx
