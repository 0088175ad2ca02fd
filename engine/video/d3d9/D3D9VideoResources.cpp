// Creation of buffers, vertex formats and depth-stencil surfaces, the lists
// that hold them, and the format checks behind them.
#include "engine/video/d3d9/D3D9DepthStencilSurface.h"
#include "engine/video/D3D9Formats.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/d3d9/D3D9VertexFormat.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVideoWindow.h"

#include <algorithm>
#include <array>

namespace
{

// The usage flags and memory pool a buffer is created with.
struct BufferKind
{
    uint32_t usage;
    gfx::Pool pool;
};

// A dynamic hardware buffer is write-only and dynamic in the default pool, and a static one is
// write-only in the managed pool. Any software buffer adds software processing and lives in system
// memory.
BufferKind ChooseBufferKind(bool dynamic, bool hardware)
{
    using namespace gfx::Usage;
    if (hardware)
        return dynamic ? BufferKind{WriteOnly | Dynamic, gfx::Pool::Default}
                       : BufferKind{WriteOnly, gfx::Pool::Managed};
    return {WriteOnly | (dynamic ? Dynamic : 0u) | SoftwareProcessing, gfx::Pool::SystemMem};
}

// Removes only the first match; a pointer that is not in the list is ignored.
template <class T> void Forget(std::vector<T*>& list, T* object)
{
    const auto found = std::find(list.begin(), list.end(), object);
    if (found != list.end()) list.erase(found);
}

} // namespace

krVertexBuffer* D3D9Video::CreateVertexBuffer(int32_t stride, int32_t count, bool dynamic, bool hardware)
{
    const BufferKind kind = ChooseBufferKind(dynamic, hardware);
    auto* buffer = new D3D9VertexBuffer(this, stride, count, kind.usage, kind.pool);
    // Every buffer is listed so that reset and the stats can reach it; UnregisterVertexBuffer
    // removes it again.
    VertexBuffers.push_back(buffer);
    return buffer;
}

krIndexBuffer* D3D9Video::CreateIndexBuffer(int32_t indexCount, int32_t vertexCount, bool dynamic,
                                            bool hardware)
{
    const BufferKind kind = ChooseBufferKind(dynamic, hardware);
    // 65,536 vertices are still reached by 16-bit indices.
    D3D9IndexBuffer* buffer = nullptr;
    // A vertex count of 65,537 or more switches to 32-bit indices.
    if (vertexCount > 0x10000)
        buffer = new D3D9IndexBuffer32(this, indexCount, kind.usage, kind.pool);
    else
        buffer = new D3D9IndexBuffer16(this, indexCount, kind.usage, kind.pool);
    IndexBuffers.push_back(buffer);
    return buffer;
}

krVertexFormat* D3D9Video::CreateVertexFormat(const std::vector<krVertexElement>& elements)
{
    // Equal element lists share one declaration, but each call still returns a new format object
    // that wraps it.
    const auto found = std::find_if(VertexDeclarations.begin(), VertexDeclarations.end(),
                                    [&](const D3D9VertexDeclaration* d) { return d->Matches(elements); });
    D3D9VertexDeclaration* declaration = nullptr;
    if (found != VertexDeclarations.end())
    {
        declaration = *found;
    }
    else
    {
        declaration = new D3D9VertexDeclaration(this, elements);
        VertexDeclarations.push_back(declaration);
    }
    return new D3D9VertexFormat(declaration);
}

krTexture* D3D9Video::CreateDepthStencil(const int32_t size[2], int32_t formatCode, bool discard,
                                         krTexture* colourSource, int32_t multisampleType,
                                         int32_t multisampleQuality)
{
    gfx::Format colourFormat = DefaultColorFormat;
    // The colour format comes from the given texture's first surface, or is Unknown when that
    // surface cannot be found.
    if (colourSource)
    {
        const D3D9DeviceObject* object = DeviceObjectOf(colourSource);
        const gfx::Ref<gfx::Surface> surface =
            object ? object->GetDeviceSurface(0) : gfx::Ref<gfx::Surface>();
        colourFormat = surface ? surface->GetFormat() : gfx::Format::Unknown;
    }
    // Managed resources are evicted first, which frees video memory for the new surface.
    if (Device) Device->EvictManagedResources();
    // A negative multisample type is taken as 0.
    const auto type = gfx::MultisampleType(std::max(multisampleType, 0));
    const uint32_t quality = ClampMultisampleQuality(colourFormat, type, multisampleQuality);
    const gfx::Format depth = PickDepthStencilFormat(colourFormat, ToD3DFormat(formatCode));
    auto* surface = new D3D9DepthStencilSurface(this, size[0], size[1], depth, discard, type, quality);
    DepthStencils.push_back(surface);
    return surface;
}

uint32_t D3D9Video::ClampMultisampleQuality(gfx::Format format, gfx::MultisampleType type,
                                            int32_t quality) const
{
    uint32_t levels = 0;
    // With no window, the check is made as windowed.
    const bool windowed = Window == nullptr || !Window->IsFullscreen();
    // Quality 0 is used when the check fails, when no levels are reported, or when the requested
    // quality is not positive.
    if (gfx::Failed(
            Direct3D->CheckDeviceMultiSampleType(0, gfx::DeviceType::Hal, format, windowed, type, &levels)) ||
        levels == 0 || quality <= 0)
        return 0;
    // Otherwise the quality is capped at the highest level. For example, 3 levels and a request of
    // 5 give 2.
    return std::min(uint32_t(quality), levels - 1);
}

gfx::Format D3D9Video::PickDepthStencilFormat(gfx::Format colourFormat, gfx::Format requested)
{
    using gfx::Format;
    std::array<Format, 3> candidates{};
    // The requested format is tried first and the other two follow in a fixed order; any other
    // request gives Unknown.
    switch (requested)
    {
    case Format::D32:
        candidates = {Format::D32, Format::D24S8, Format::D16};
        break;
    case Format::D24S8:
        candidates = {Format::D24S8, Format::D32, Format::D16};
        break;
    case Format::D16:
        candidates = {Format::D16, Format::D24S8, Format::D32};
        break;
    default:
        return Format::Unknown;
    }
    // A candidate must work as a depth-stencil surface and also match the colour format.
    for (Format candidate : candidates)
        if (gfx::Succeeded(CheckFormat(gfx::Usage::DepthStencil, gfx::ResourceType::Surface, candidate)) &&
            gfx::Succeeded(CheckDepthMatch(colourFormat, candidate)))
            return candidate;
    return Format::Unknown;
}

gfx::Result D3D9Video::CheckFormat(uint32_t usage, gfx::ResourceType type, gfx::Format format)
{
    // Results, failures included, are cached by usage, type and format, so each combination asks
    // the device only once.
    for (const FormatCheck& check : FormatSupportCache)
        if (check.usage == usage && check.type == type && check.format == format) return check.result;
    const gfx::Result result =
        Direct3D->CheckDeviceFormat(0, gfx::DeviceType::Hal, DisplayMode.format, usage, type, format);
    FormatSupportCache.push_back({usage, type, format, result});
    return result;
}

gfx::Result D3D9Video::CheckDepthMatch(gfx::Format colourFormat, gfx::Format depthFormat) const
{
    return Direct3D->CheckDepthStencilMatch(0, gfx::DeviceType::Hal, DisplayMode.format, colourFormat,
                                            depthFormat);
}

void D3D9Video::UnregisterVertexBuffer(D3D9VertexBuffer* buffer)
{
    Forget(VertexBuffers, buffer);
}

void D3D9Video::UnregisterIndexBuffer(D3D9IndexBuffer* buffer)
{
    // A bound buffer is unbound before it is forgotten, so the device is not left pointing at it.
    if (BoundIndexBuffer == buffer) SetIndexBuffer(nullptr);
    Forget(IndexBuffers, buffer);
}

void D3D9Video::UnregisterVertexFormat(D3D9VertexDeclaration* declaration)
{
    // The same applies to a bound declaration, which is cleared on the device as well.
    if (BoundDeclaration == declaration)
    {
        BoundDeclaration = nullptr;
        if (Device) Device->SetVertexDeclaration(nullptr);
    }
    Forget(VertexDeclarations, declaration);
}

void D3D9Video::UnregisterDepthStencil(D3D9DepthStencilSurface* surface)
{
    if (CurrentDepthStencil == surface) SetDepthStencil(nullptr, 0);
    Forget(DepthStencils, surface);
}

// Moves every bound vertex and index buffer that is not yet software-processed into system memory,
// and binds it again.
void D3D9Video::MakeBoundBuffersSoftware()
{
    const auto soften = [](auto& store)
    {
        // Buffers already marked for software processing are left as they are and are not bound
        // again.
        if (store.Usage & gfx::Usage::SoftwareProcessing) return false;
        store.Usage |= gfx::Usage::SoftwareProcessing;
        store.Pool = gfx::Pool::SystemMem;
        store.Clone();
        return true;
    };
    for (size_t i = 0; i < Streams.size(); ++i)
    {
        D3D9VertexBuffer* buffer = Streams[i].buffer;
        if (buffer == nullptr || !soften(buffer->Store)) continue;
        Streams[i] = {}; // so that binding it again reaches the device
        SetInstanceStreams(int32_t(i), buffer);
    }
    if (D3D9IndexBuffer* indices = BoundIndexBuffer; indices && soften(indices->Store))
    {
        // Clearing the bound pointer first makes SetIndexBuffer treat the same buffer as a change.
        BoundIndexBuffer = nullptr;
        SetIndexBuffer(indices);
    }
}
