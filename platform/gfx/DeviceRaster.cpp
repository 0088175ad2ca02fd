/*
 * Turns draws into raster::DrawCall descriptions and hands them to an optional backend or to the
 * CPU draw queue; it also shows the back buffer in the window and sets the queue's thread count.
 * Rasterize gathers stream sources from the vertex declaration and either bound buffers or user
 * memory on stream 0. It narrows indexed draws to the vertices their indices reach and attaches
 * textures, targets, shaders and constants. ShowInWindow gives the backend the first chance to
 * present; otherwise it converts formats other than the two 32-bit ARGB layouts to packed ARGB and
 * passes the image to the window.
 */
#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/DrawBackend.h"
#include "platform/gfx/DrawCall.h"
#include "platform/gfx/DrawQueue.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gfx
{
namespace
{

// How many whole vertices a stream holds from `offset` on.
uint64_t VertexLimit(uint64_t length, uint32_t offset, uint32_t stride, uint32_t minStride)
{
    // Zero when even the first vertex does not fit. Example: length 100, offset 4, stride 16,
    // minStride 12 gives (100-4-12)/16+1 = 6 vertices at 4..84, the last ending at 96. Stride 0 is
    // unlimited because every vertex reads the same bytes.
    if (length < uint64_t(offset) + minStride) return 0;
    if (stride == 0) return ~uint64_t(0);
    return (length - offset - minStride) / stride + 1;
}

} // namespace

void Device::SetRasterThreads(uint32_t threads)
{
    core_->raster->SetThreads(threads);
}

uint32_t Device::RasterThreads() const
{
    return core_->raster->Threads();
}

void Device::FinishDraws()
{
    core_->raster->Finish();
}

void Device::Rasterize(PrimitiveType type, uint32_t primitiveCount, uint32_t elementCount,
                       RasterSource source)
{
    // Without a backend, draws with shader programs stay recorded only.
    const bool programs = vertexShader_ || pixelShader_;
    if (programs && !core_->backend) return;
    const PipelineState& s = state_.Read();
    raster::DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    // The call points at the live state, declaration elements and constants rather than copies, so
    // they must outlive the call's use.
    call.state = &s;
    call.elements = &declaration_->Elements();
    // The streams the declaration reads, and user memory on stream 0.
    for (uint32_t used = declaration_->UsedStreams() | (source.userVertices ? 1u : 0u); used != 0;
         used &= used - 1)
    {
        // countr_zero takes the lowest set bit and used &= used - 1 clears it: used = 0b101 visits
        // stream 0, then stream 2.
        const uint32_t stream = uint32_t(std::countr_zero(used));
        raster::StreamSource& out = call.streams[stream];
        const uint32_t minStride = declaration_->MinStride(stream);
        // User memory replaces stream 0 whatever buffer is bound there, and the caller's vertex
        // count is the limit.
        if (stream == 0 && source.userVertices)
        {
            out.bytes = static_cast<const uint8_t*>(source.userVertices);
            out.stride = source.userStride;
            out.vertexLimit = source.userVertexCount;
            continue;
        }
        const VertexBuffer* buffer = streams_[stream].Get();
        // A stream with no bound buffer keeps its default StreamSource.
        if (!buffer || !declaration_->UsesStream(stream)) continue;
        const StreamBinding& b = s.streams[stream];
        out.buffer = buffer;
        out.bufferOffset = b.offset;
        out.bytes = buffer->Bytes() + b.offset;
        out.stride = b.stride;
        // Offset and stride come from the state's binding; the declaration's minimum stride
        // decides whether the last vertex fits.
        out.vertexLimit = VertexLimit(buffer->Length(), b.offset, b.stride, minStride);
    }
    call.indices = source.indices;
    call.indexBuffer = source.indexBuffer;
    call.indexOffset = source.indexOffset;
    call.indexSize = source.indexSize;
    call.indexBias = source.indexBias;
    call.firstVertex = source.firstVertex;
    call.vertexCount = source.vertexCount;
    if (source.indices)
    {
        // Only the vertices the indices reach are transformed.
        int64_t lo = source.rangeKnown ? source.lowest : INT64_MAX;
        int64_t hi = source.rangeKnown ? source.highest : INT64_MIN;
        // When no range is supplied, every index is scanned with the bias added, in 64 bits so the
        // bias cannot wrap.
        for (uint32_t i = 0; !source.rangeKnown && i < elementCount; ++i)
        {
            const uint32_t index = ReadIndex(source.indices, source.indexSize, i);
            lo = std::min(lo, int64_t(index) + source.indexBias);
            hi = std::max(hi, int64_t(index) + source.indexBias);
        }
        // A draw whose biased indices go below 0 or past 32 bits is dropped without a result.
        if (lo < 0 || hi > int64_t(UINT32_MAX)) return;
        call.firstVertex = uint32_t(lo);
        // Indices spanning 10..19 give firstVertex 10 and vertexCount 10.
        call.vertexCount = uint32_t(hi - lo + 1);
        // For 6 indices naming vertices 0 and 1000, the span 1001 exceeds 2*6+64 = 76, so the call
        // lists the 6 named vertices instead.
        if (call.vertexCount > 2 * uint64_t(elementCount) + 64)
        {
            // Few indices over a wide range: transform only what they name.
            call.vertexList.resize(elementCount);
            for (uint32_t i = 0; i < elementCount; ++i)
            {
                const uint32_t index = ReadIndex(source.indices, source.indexSize, i);
                call.vertexList[i] = uint32_t(int64_t(index) + source.indexBias);
            }
            // The call now carries vertexList in place of indices, one entry per element in
            // element order, so vertexCount becomes the element count.
            call.indices = nullptr;
            call.indexBuffer = nullptr;
            call.vertexCount = elementCount;
        }
    }
    for (uint32_t i = 0; i < kTextureStages; ++i)
        call.textures[i] = textures_[i].Get();
    call.target = renderTargets_[0].Get();
    call.depth = depthStencil_.Get();
    call.maxPointSize = caps_.maxPointSize;
    call.vertexShader = vertexShader_.Get();
    call.pixelShader = pixelShader_.Get();
    call.vertexConstants = &vsConstants_.Read();
    call.pixelConstants = &psConstants_.Read();
    // Sampler textures and the extra targets are attached only for shader-program draws.
    if (programs)
    {
        for (uint32_t i = 0; i < kSamplerSlots; ++i)
            call.samplerTextures[i] = textures_[i].Get();
        // moreTargets holds targets 1 onward; target 0 is call.target.
        for (uint32_t i = 1; i < kMaxRenderTargets; ++i)
            call.moreTargets[i - 1] = renderTargets_[i].Get();
    }
    // A backend returning true has taken the draw; program draws it refuses are never drawn on the
    // CPU.
    if (core_->backend && core_->backend->Draw(call)) return;
    if (programs) return;
    // BeforeCpuDraw runs before the queue draws.
    core_->BeforeCpuDraw(call);
    core_->raster->Draw(call);
}

void Device::ShowInWindow()
{
    os::Window* window = params_.deviceWindow;
    if (!window) return;
    const Surface& bb = *backBuffer_;
    // A backend that presents takes over; the CPU path below is skipped.
    if (core_->backend && core_->backend->Present(bb, window)) return;
    // The back buffer's bytes are made for a window that shows them, not for one nobody sees.
    if (!window->ShowsImages()) return;
    const Format f = bb.GetFormat();
    // By default the window reads the back buffer's own bytes and pitch.
    os::WindowImage image{bb.Bytes(), int(bb.Width()), int(bb.Height()), int(bb.Pitch())};
    std::vector<uint32_t> converted;
    // Other formats are decoded into a packed ARGB copy with pitch width*4; converted must stay
    // alive until ShowImage returns because image.bits points into it.
    if (f != Format::X8R8G8B8 && f != Format::A8R8G8B8)
    {
        const uint32_t bytes = GetFormatInfo(f).bytesPerPixel;
        converted.resize(size_t(bb.Width()) * bb.Height());
        for (uint32_t y = 0; y < bb.Height(); ++y)
            for (uint32_t x = 0; x < bb.Width(); ++x)
            {
                ColorValue c;
                DecodeColor(f, image.bits + size_t(y) * bb.Pitch() + size_t(x) * bytes, c);
                converted[size_t(y) * bb.Width() + x] = ColorToArgb(c);
            }
        image.bits = reinterpret_cast<const uint8_t*>(converted.data());
        image.pitch = int(bb.Width() * 4);
    }
    window->ShowImage(image);
}

} // namespace gfx
