// The draws: each walks the passes of the current shader, applying a pass
// (which uploads the changed constants) before its device draw. Draws from the
// caller's memory go through the line shader and format made with the device.
#include "engine/core/console/krConsoleHub.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderInstance.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{

// Primitives that n vertices or indices make; 0 for unknown codes.
uint32_t PrimitiveCount(int32_t code, int32_t n)
{
    if (n <= 0) return 0;
    // Extra indices are dropped: 7 in a triangle list make 2 triangles, 5 in a strip make 3, and a
    // line strip of 1 makes none.
    switch (code)
    {
    case krPointList:
        return uint32_t(n);
    case krLineList:
        return uint32_t(n / 2);
    case krLineStrip:
        return uint32_t(n - 1);
    case krTriangleList:
        return uint32_t(n / 3);
    case krTriangleStrip:
    case krTriangleFan:
        return uint32_t(std::max(n - 2, 0));
    default:
        return 0;
    }
}

// The line shader's vertex: position and an A8R8G8B8 colour.
struct LineVertex
{
    // Laid out as the line vertex format: position at offset 0, colour at offset 12.
    float x, y, z;
    uint32_t colour;
};
static_assert(sizeof(LineVertex) == 16);

} // namespace

// Without a shader or a device a default pass comes back; every draw runs as many passes as its
// fragments count.
krDrawPass D3D9Video::ValidatePasses()
{
    if (CurrentShader == nullptr || !Device) return {};
    return static_cast<krShaderInstance*>(CurrentShader)->ValidDrawPass(CurrentPassKey, CurrentTechnique);
}

void D3D9Video::ApplyPass(const krDrawPass& draw, int32_t pass, int32_t vertices, uint32_t primitives)
{
    // Counted per pass, so a draw with two fragments counts twice.
    ++Stats.DrawCalls;
    Stats.Vertices += vertices;
    Stats.Primitives += int32_t(primitives);
    static_cast<krShaderInstance*>(CurrentShader)->ApplyFragment(draw, pass);
}

int32_t D3D9Video::Stream0Offset() const
{
    // With stream offsets the device already has it.
    if (StreamOffsets || Streams.empty() || Streams[0].buffer == nullptr) return 0;
    // Without stream offsets, the buffer's first vertex is added in the draw calls instead.
    return Streams[0].buffer->FirstVertex;
}

void D3D9Video::DrawIndexed(int32_t baseVertex, krRange indices, int32_t code)
{
    const uint32_t primitives = PrimitiveCount(code, indices.count);
    // Without a buffer on stream 0 there is no vertex count to give.
    if (primitives == 0 || Streams.empty() || Streams[0].buffer == nullptr) return;
    // The whole stream 0 buffer is offered as the vertex range, from vertex 0; baseVertex goes to
    // the device as given, without Stream0Offset.
    const auto vertexCount = uint32_t(std::max(Streams[0].buffer->VertexCount, 0));
    const krDrawPass draw = ValidatePasses();
    for (int32_t pass = 0; pass < draw.fragments; ++pass)
    {
        // Zero vertices and primitives are passed here, so only the draw count grows.
        ApplyPass(draw, pass, 0, 0);
        Device->DrawIndexedPrimitive(gfx::PrimitiveType(code), baseVertex, 0, vertexCount,
                                     uint32_t(indices.first), primitives);
    }
}

void D3D9Video::DrawIndexedTriangles(int32_t, krShader* shader, const krMaterial* material,
                                     const krDrawRange& range)
{
    // A null material sets both keys to 0; the shader is set even when nothing is then drawn.
    SetShader(shader, material ? material->passKey : 0, material ? material->styleKey : 0);
    const uint32_t primitives = PrimitiveCount(krTriangleList, range.indexCount);
    if (primitives == 0) return;
    const krDrawPass draw = ValidatePasses();
    for (int32_t pass = 0; pass < draw.fragments; ++pass)
    {
        ApplyPass(draw, pass, range.vertexCount, primitives);
        Device->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, range.baseVertex, 0,
                                     uint32_t(range.vertexCount), uint32_t(range.firstIndex), primitives);
    }
}

void D3D9Video::DrawIndexedRange(krRange indices, krRange vertices, int32_t code)
{
    const uint32_t primitives = PrimitiveCount(code, indices.count);
    if (primitives == 0) return;
    // The bound buffer's index offset moves the start: first index 30 with an offset of 600 reads
    // from index 630.
    const int32_t indexOffset = BoundIndexBuffer ? BoundIndexBuffer->IndexOffset : 0;
    const krDrawPass draw = ValidatePasses();
    for (int32_t pass = 0; pass < draw.fragments; ++pass)
    {
        ApplyPass(draw, pass, vertices.count, primitives);
        // The minimum index is vertices.first, and the base vertex is Stream0Offset.
        Device->DrawIndexedPrimitive(gfx::PrimitiveType(code), Stream0Offset(), uint32_t(vertices.first),
                                     uint32_t(vertices.count), uint32_t(indices.first + indexOffset),
                                     primitives);
    }
}

// The vertex count decides the primitives: 6 vertices in a triangle strip draw 4 triangles, each
// pass starting from vertices.first plus Stream0Offset.
void D3D9Video::DrawRange(krRange vertices, int32_t code)
{
    const uint32_t primitives = PrimitiveCount(code, vertices.count);
    if (primitives == 0) return;
    const krDrawPass draw = ValidatePasses();
    for (int32_t pass = 0; pass < draw.fragments; ++pass)
    {
        ApplyPass(draw, pass, vertices.count, primitives);
        Device->DrawPrimitive(gfx::PrimitiveType(code), uint32_t(vertices.first + Stream0Offset()),
                              primitives);
    }
}

// Indices count from the range's first vertex: with a range of first 5 and count 3, indices 0 to 2
// reach positions 5 to 7, and any larger index stops the whole draw. The vertices are copied into
// a temporary array with either their own colours or the shared one.
void D3D9Video::DrawFromMemory(const krVertex* positions, const krColor* colours, const krColor& colour,
                               krRange range, const uint32_t* indices, krRange indexRange, int32_t code)
{
    const uint32_t primitives = PrimitiveCount(code, indices ? indexRange.count : range.count);
    // Nothing is drawn when the line shader could not be loaded at creation.
    if (primitives == 0 || range.count <= 0 || range.first < 0 || LineShader == nullptr) return;
    // Every index is checked before anything is built, so a bad one leaves the device state
    // untouched.
    if (indices)
        for (int32_t i = 0; i < indexRange.count; ++i)
            if (indices[i] >= uint32_t(range.count))
            {
                krConsoleHub::Printf("D3D9Video: Index %d of a debug draw lies beyond its %d vertices",
                                     int32_t(indices[i]), range.count);
                return;
            }

    std::vector<LineVertex> vertices(size_t(range.count));
    // Converted once, and only used when colours is null.
    const uint32_t shared = colour.ToARGB();
    for (int32_t i = 0; i < range.count; ++i)
    {
        const krVertex& p = positions[range.first + i];
        vertices[size_t(i)] = {p.x, p.y, p.z, colours ? colours[range.first + i].ToARGB() : shared};
    }

    // The line shader, the line format and the cleared instance streams stay set after the draw.
    if (indices) SetIndexBuffer(nullptr);
    SetInstanceStreams(0, nullptr);
    SetVertexFormat(LineVertexFormat);
    SetShader(LineShader, 0, 0);
    const krDrawPass draw = ValidatePasses();
    for (int32_t pass = 0; pass < draw.fragments; ++pass)
    {
        ApplyPass(draw, pass, range.count, primitives);
        // Indices are 32-bit, and the vertices stride 16 bytes.
        if (indices)
            Device->DrawIndexedPrimitiveUP(gfx::PrimitiveType(code), 0, uint32_t(range.count), primitives,
                                           indices, gfx::Format::Index32, vertices.data(),
                                           sizeof(LineVertex));
        else
            Device->DrawPrimitiveUP(gfx::PrimitiveType(code), primitives, vertices.data(),
                                    sizeof(LineVertex));
    }
}

void D3D9Video::DrawUserIndexedColoured(const uint32_t* indices, krRange indexRange,
                                        const krVertex* positions, const krColor* colours,
                                        krRange vertexRange, int32_t code)
{
    // The per-vertex colours are used, and white only when none are given.
    DrawFromMemory(positions, colours, krColor::White, vertexRange, indices, indexRange, code);
}

void D3D9Video::DrawUserIndexed(const uint32_t* indices, krRange indexRange, const krVertex* positions,
                                krRange vertexRange, const krColor& colour, int32_t code)
{
    DrawFromMemory(positions, nullptr, colour, vertexRange, indices, indexRange, code);
}

void D3D9Video::DrawUserColoured(const krVertex* positions, const krColor* colours, krRange range,
                                 int32_t code)
{
    DrawFromMemory(positions, colours, krColor::White, range, nullptr, {}, code);
}

void D3D9Video::DrawUser(const krVertex* positions, krRange range, const krColor& colour, int32_t code)
{
    DrawFromMemory(positions, nullptr, colour, range, nullptr, {}, code);
}

void D3D9Video::DrawPoint(const krVertex& position, const krColor& colour)
{
    // These wrappers build ranges from 0 over their own one, two or three vertices.
    DrawUser(&position, {0, 1}, colour, krPointList);
}

void D3D9Video::DrawLine(const krVertex& from, const krVertex& to, const krColor& colour)
{
    const krVertex positions[2] = {from, to};
    DrawUser(positions, {0, 2}, colour, krLineList);
}

void D3D9Video::DrawTriangle(const krVertex& a, const krVertex& b, const krVertex& c, const krColor& colour)
{
    const krVertex positions[3] = {a, b, c};
    DrawUser(positions, {0, 3}, colour, krTriangleList);
}
