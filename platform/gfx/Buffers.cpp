#include "platform/gfx/Buffers.h"

#include "platform/gfx/DeviceCore.h"

#include <algorithm>

namespace gfx
{

Buffer::Buffer(std::shared_ptr<DeviceCore> core, ResourceType type, Format format, uint32_t length,
               uint32_t usage, Pool pool)
    : Resource(std::move(core), type, pool, usage, length), format_(format), bytes_(length, 0)
{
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
    if (size == 0 && offset <= length) size = length - offset;
    Result r = Result::Ok;
    if (!data || offset > length || size > length - offset)
        r = Result::InvalidCall;
    else
    {
        // Old contents are gone after a discard; make that visible.
        if ((flags & LockFlags::Discard) && (GetUsage() & Usage::Dynamic) && lockCount_ == 0)
            std::fill(bytes_.begin(), bytes_.end(), kDiscardedByte);
        ++lockCount_;
        *data = bytes_.data() + offset;
    }
    if (data && r != Result::Ok) *data = nullptr;
    Core().recorder.Add({Call::LockBuffer, r, Id(), 0, {offset, size, flags}});
    return r;
}

Result Buffer::Unlock()
{
    Result r = lockCount_ ? Result::Ok : Result::InvalidCall;
    if (lockCount_) --lockCount_;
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

Ref<IndexBuffer> IndexBuffer::Create(std::shared_ptr<DeviceCore> core, uint32_t length, uint32_t usage,
                                     Format format, Pool pool)
{
    return Ref<IndexBuffer>::Adopt(new IndexBuffer(std::move(core), length, usage, format, pool));
}

} // namespace gfx
