/*
 * Implements the device's four draw calls, which all follow one path. CheckDrawable checks the
 * scene, type, count and declaration. ElementsFor turns the primitive count into vertices or
 * indices. Stream and index checks then bound every read by buffer length. Only when the
 * cooperative level is Ok is the draw recorded with a state snapshot and passed to Rasterize. The
 * user-memory variants copy caller memory into the record and afterwards unbind stream 0 (and the
 * index buffer). Every call logs its result and arguments.
 */
#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceCore.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gfx
{
namespace
{

// Vertices or indices that `count` primitives of a type take.
uint32_t ElementsFor(PrimitiveType type, uint32_t count)
{
    // For example, 4 triangles take 12 vertices as a list but 6 as a strip or fan; an unknown type
    // gives 0.
    switch (type)
    {
    case PrimitiveType::PointList:
        return count;
    case PrimitiveType::LineList:
        return 2 * count;
    case PrimitiveType::LineStrip:
        return count + 1;
    case PrimitiveType::TriangleList:
        return 3 * count;
    case PrimitiveType::TriangleStrip:
    case PrimitiveType::TriangleFan:
        return count + 2;
    }
    return 0;
}

bool SoftwareReady(const Buffer& b)
{
    // In software vertex mode only system-memory buffers or ones created for software processing
    // may be read.
    return b.GetPool() == Pool::SystemMem || (b.GetUsage() & Usage::SoftwareProcessing);
}

DrawRecord NewDraw(Call call, PrimitiveType type, uint32_t primitiveCount, uint32_t elementCount)
{
    DrawRecord d;
    d.call = call;
    d.type = type;
    d.primitiveCount = primitiveCount;
    d.elementCount = elementCount;
    return d;
}

// Largest user-memory draw copied into the log.
constexpr uint64_t kMaxUserBytes = uint64_t(256) << 20;

} // namespace

Result Device::CheckDrawable(PrimitiveType type, uint32_t primitiveCount) const
{
    const bool known = uint32_t(type) >= 1 && uint32_t(type) <= 6;
    // Draws are refused outside a scene, with no declaration set, or with a count of 0 or above
    // the caps limit.
    if (!inScene_ || !known || primitiveCount == 0 || primitiveCount > caps_.maxPrimitiveCount ||
        !declaration_)
        return Result::InvalidCall;
    return Result::Ok;
}

Result Device::CheckStreams(uint32_t firstVertex, uint32_t vertexCount) const
{
    const PipelineState& s = state_.Read();
    // Mixed devices in software mode read only buffers made for the CPU.
    const bool software = (behavior_ & CreateFlags::MixedVertexProcessing) && s.softwareVertexProcessing;
    // When stream 0's frequency carries the indexed-data flag, its low 30 bits give the instance
    // count (at least 1); otherwise there is one instance.
    const uint32_t instances = (s.streams[0].frequency & StreamSource::IndexedData)
                                   ? std::max(1u, s.streams[0].frequency & 0x3FFFFFFFu)
                                   : 1u;
    // Visits each stream the declaration uses, lowest first; used &= used - 1 clears the lowest
    // set bit, so 0b1010 visits stream 1 and then stream 3.
    for (uint32_t used = declaration_->UsedStreams(); used != 0; used &= used - 1)
    {
        const uint32_t stream = uint32_t(std::countr_zero(used));
        // Later bits are higher still, so the first out-of-range bit ends the walk.
        if (stream >= kMaxStreams) break;
        const VertexBuffer* buffer = streams_[stream].Get();
        if (!buffer || (software && !SoftwareReady(*buffer))) return Result::InvalidCall;
        const StreamBinding& b = s.streams[stream];
        uint64_t first = firstVertex;
        uint64_t count = vertexCount;
        // Instance streams step per instance, not per vertex: 10 instances with divider 3 read
        // ceil(10/3) = 4 elements starting at element 0.
        if (b.frequency & StreamSource::InstanceData)
        {
            const uint32_t divider = std::max(1u, b.frequency & 0x3FFFFFFFu);
            first = 0;
            count = (instances + divider - 1) / divider;
        }
        if (count == 0) continue;
        // The last element starts at offset + (first+count-1)*stride and needs MinStride bytes
        // after that; offset 0, first 0, count 3, stride 32 and MinStride 12 give end 76.
        const uint64_t end = b.offset + (first + count - 1) * b.stride + declaration_->MinStride(stream);
        if (end > buffer->Length()) return Result::InvalidCall;
    }
    return Result::Ok;
}

Result Device::CheckIndices(int32_t baseVertex, uint32_t startIndex, uint32_t indexCount, int64_t& lowest,
                            int64_t& highest) const
{
    const IndexBuffer* ib = indices_.Get();
    const bool software =
        (behavior_ & CreateFlags::MixedVertexProcessing) && state_.Read().softwareVertexProcessing;
    if (!ib || (software && !SoftwareReady(*ib))) return Result::InvalidCall;
    const uint32_t size = ib->IndexSize();
    // Measured in indices, with a 64-bit sum so a startIndex near 2^32 cannot wrap past the check.
    if (uint64_t(startIndex) + indexCount > ib->Length() / size) return Result::InvalidCall;
    const IndexRange range = ib->RangeOf(startIndex, indexCount);
    const int64_t first = int64_t(baseVertex) + range.lowest;
    const int64_t last = int64_t(baseVertex) + range.highest;
    // A negative baseVertex can push vertices below 0 and a large one past 32 bits; both are
    // rejected before narrowing.
    if (first < 0 || last > int64_t(0xFFFFFFFF)) return Result::InvalidCall;
    lowest = first, highest = last;
    // Only the span the indices reach is checked, so base 10 with index values 2..5 checks
    // vertices 12..15, a count of 4.
    return CheckStreams(uint32_t(first), uint32_t(last - first + 1));
}

void Device::RecordDraw(DrawRecord&& record)
{
    // Returns before taking a snapshot when recording is off, so callers may call it
    // unconditionally.
    if (!core_->recorder.Enabled()) return;
    record.state = Snapshot();
    core_->recorder.AddDraw(std::move(record));
}

Result Device::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    Result r = CheckDrawable(type, primitiveCount);
    // For an unknown type this is 0, but CheckDrawable has already failed, so it is never used.
    const uint32_t n = ElementsFor(type, primitiveCount);
    if (Succeeded(r)) r = CheckStreams(startVertex, n);
    // A lost device still validates the draw and returns the result, but records and rasterizes
    // nothing.
    if (Succeeded(r) && level_ == CooperativeLevel::Ok)
    {
        if (core_->recorder.Enabled())
        {
            DrawRecord d = NewDraw(Call::DrawPrimitive, type, primitiveCount, n);
            d.startVertex = startVertex;
            RecordDraw(std::move(d));
        }
        RasterSource source;
        source.firstVertex = startVertex;
        source.vertexCount = n;
        Rasterize(type, primitiveCount, n, source);
    }
    return Log(Call::DrawPrimitive, r, {uint32_t(type), startVertex, primitiveCount});
}

Result Device::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex,
                                    uint32_t numVertices, uint32_t startIndex, uint32_t primitiveCount)
{
    Result r = CheckDrawable(type, primitiveCount);
    const uint32_t n = ElementsFor(type, primitiveCount);
    int64_t lowest = 0, highest = 0;
    if (Succeeded(r)) r = CheckIndices(baseVertex, startIndex, n, lowest, highest);
    if (Succeeded(r) && level_ == CooperativeLevel::Ok)
    {
        if (core_->recorder.Enabled())
        {
            DrawRecord d = NewDraw(Call::DrawIndexedPrimitive, type, primitiveCount, n);
            d.baseVertex = baseVertex;
            d.minIndex = minIndex;
            d.numVertices = numVertices;
            d.startIndex = startIndex;
            RecordDraw(std::move(d));
        }
        const IndexBuffer& ib = *indices_;
        RasterSource source;
        // Index data starts startIndex entries into the buffer, passed both as a pointer and as a
        // byte offset; the range CheckIndices found goes along with rangeKnown set.
        source.indices = ib.Bytes() + size_t(startIndex) * ib.IndexSize();
        source.indexBuffer = &ib;
        source.indexOffset = startIndex * ib.IndexSize();
        source.indexSize = ib.IndexSize();
        source.indexBias = baseVertex;
        source.rangeKnown = true;
        source.lowest = lowest, source.highest = highest;
        Rasterize(type, primitiveCount, n, source);
    }
    return Log(Call::DrawIndexedPrimitive, r,
               {uint32_t(type), uint32_t(baseVertex), minIndex, numVertices, startIndex, primitiveCount});
}

Result Device::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices,
                               uint32_t stride)
{
    Result r = CheckDrawable(type, primitiveCount);
    const uint32_t n = ElementsFor(type, primitiveCount);
    // The product is 64-bit so a large count times stride cannot overflow before the 256 MiB cap
    // check.
    const uint64_t bytes = uint64_t(n) * stride;
    if (Succeeded(r) &&
        (!vertices || stride == 0 || stride < declaration_->MinStride(0) || bytes > kMaxUserBytes))
        r = Result::InvalidCall;
    if (Succeeded(r))
    {
        if (level_ == CooperativeLevel::Ok)
        {
            // The record is built even when recording is off, and RecordDraw then drops it; only
            // the byte copy is skipped.
            DrawRecord d = NewDraw(Call::DrawPrimitiveUP, type, primitiveCount, n);
            d.userStride = stride;
            if (core_->recorder.Enabled())
                d.userVertices.assign(static_cast<const uint8_t*>(vertices),
                                      static_cast<const uint8_t*>(vertices) + bytes);
            RecordDraw(std::move(d));
            RasterSource source;
            source.vertexCount = n;
            source.userVertices = vertices;
            source.userStride = stride;
            source.userVertexCount = n;
            Rasterize(type, primitiveCount, n, source);
        }
        // Drawing from user memory leaves no buffer on stream 0.
        state_.Write().streams[0] = {};
        streams_[0].Reset();
    }
    return Log(Call::DrawPrimitiveUP, r, {uint32_t(type), primitiveCount, stride});
}

Result Device::DrawIndexedPrimitiveUP(PrimitiveType type, uint32_t minIndex, uint32_t numVertices,
                                      uint32_t primitiveCount, const void* indices, Format indexFormat,
                                      const void* vertices, uint32_t stride)
{
    Result r = CheckDrawable(type, primitiveCount);
    const uint32_t n = ElementsFor(type, primitiveCount);
    // Any format other than Index16 reads 4-byte indices; other invalid formats are rejected just
    // below.
    const uint32_t indexSize = indexFormat == Format::Index16 ? 2 : 4;
    // The caller must supply vertices 0 through minIndex+numVertices-1: minIndex 4 and numVertices
    // 8 need 12 vertices, or 12*stride bytes.
    const uint64_t vertexEnd = uint64_t(minIndex) + numVertices;
    const uint64_t vertexBytes = vertexEnd * stride;
    if (Succeeded(r) &&
        (!vertices || !indices || stride == 0 || stride < declaration_->MinStride(0) ||
         (indexFormat != Format::Index16 && indexFormat != Format::Index32) || vertexBytes > kMaxUserBytes))
        r = Result::InvalidCall;
    // The caller's vertices reach up to minIndex + numVertices; no index may point past them.
    for (uint32_t i = 0; Succeeded(r) && i < n; ++i)
        if (ReadIndex(static_cast<const uint8_t*>(indices), indexSize, i) >= vertexEnd)
            r = Result::InvalidCall;
    if (Succeeded(r))
    {
        if (level_ == CooperativeLevel::Ok)
        {
            DrawRecord d = NewDraw(Call::DrawIndexedPrimitiveUP, type, primitiveCount, n);
            d.minIndex = minIndex;
            d.numVertices = numVertices;
            d.userStride = stride;
            d.userIndexFormat = indexFormat;
            if (core_->recorder.Enabled())
            {
                auto* v = static_cast<const uint8_t*>(vertices);
                auto* ix = static_cast<const uint8_t*>(indices);
                d.userVertices.assign(v, v + vertexBytes);
                d.userIndices.assign(ix, ix + size_t(n) * indexSize);
            }
            RecordDraw(std::move(d));
            RasterSource source;
            source.indices = static_cast<const uint8_t*>(indices);
            source.indexSize = indexSize;
            source.userVertices = vertices;
            source.userStride = stride;
            // The vertex count is vertexEnd, which the loop above proved every index stays below.
            source.userVertexCount = vertexEnd;
            Rasterize(type, primitiveCount, n, source);
        }
        // The index buffer is also unbound, both in the pipeline state and in the held reference.
        PipelineState& s = state_.Write();
        s.streams[0] = {};
        s.indexBuffer = 0;
        streams_[0].Reset();
        indices_.Reset();
    }
    return Log(Call::DrawIndexedPrimitiveUP, r,
               {uint32_t(type), minIndex, numVertices, primitiveCount, uint32_t(indexFormat), stride});
}

} // namespace gfx
