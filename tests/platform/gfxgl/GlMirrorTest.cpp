#include "GlTestSupport.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace gltest;
using gfx::Format;

namespace
{

// Clears of a render target of `format`: the whole, then a rectangle.
std::vector<uint8_t> ClearedBytes(Backend backend, Format format)
{
    Canvas canvas(backend, 16, 8);
    gfx::Ref<gfx::Surface> target;
    EXPECT_EQ(canvas->CreateRenderTarget(16, 8, format, gfx::MultisampleType::None, 0, false, target),
              gfx::Result::Ok);
    canvas->SetRenderTarget(0, target.Get());
    canvas->Clear(0, nullptr, gfx::ClearFlags::Target, 0x80402010u, 1.0f, 0);
    const gfx::Rect rect{3, 2, 9, 7};
    canvas->Clear(1, &rect, gfx::ClearFlags::Target, 0xFFC0E0F0u, 1.0f, 0);
    const uint8_t* bytes = target->Bytes();
    return {bytes, bytes + target->ByteSize()};
}

std::vector<uint8_t> DepthBytes(Backend backend)
{
    Canvas canvas(backend, 16, 8);
    const gfx::Rect rect{2, 1, 10, 5};
    canvas->Clear(0, nullptr, gfx::ClearFlags::ZBuffer | gfx::ClearFlags::Stencil, 0, 0.25f, 7);
    canvas->Clear(1, &rect, gfx::ClearFlags::ZBuffer, 0, 0.75f, 0);
    gfx::Ref<gfx::Surface> depth;
    canvas->GetDepthStencilSurface(depth);
    const uint8_t* bytes = depth->Bytes();
    return {bytes, bytes + depth->ByteSize()};
}

} // namespace

// Every render-target format comes back through glReadPixels as the CPU
// leaves it, within one step of the format's narrowest channel (GL converts
// through 8 bits and then truncates).
TEST(GlMirror, ClearsReadBackAsTheCpuWritesThem)
{
    struct Case
    {
        Format format;
        float tolerance;
    };
    for (const Case& c : {Case{Format::A8R8G8B8, 0.0f}, Case{Format::X8R8G8B8, 0.0f},
                          Case{Format::R5G6B5, 1 / 31.0f}, Case{Format::A1R5G5B5, 1 / 31.0f},
                          Case{Format::X1R5G5B5, 1 / 31.0f}, Case{Format::A16B16G16R16F, 1 / 1024.0f},
                          Case{Format::R32F, 0.0f}, Case{Format::A2R10G10B10, 1 / 1023.0f}})
    {
        const std::vector<uint8_t> gl = ClearedBytes(Backend::Gl, c.format),
                                   cpu = ClearedBytes(Backend::Cpu, c.format);
        ASSERT_EQ(gl.size(), cpu.size());
        const uint32_t size = gfx::GetFormatInfo(c.format).bytesPerPixel;
        for (size_t i = 0; i + size <= gl.size(); i += size)
        {
            gfx::ColorValue a, b;
            gfx::DecodeColor(c.format, &gl[i], a);
            gfx::DecodeColor(c.format, &cpu[i], b);
            const float worst = std::max(
                {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            if (worst > c.tolerance * 1.01f)
            {
                ADD_FAILURE() << "format " << uint32_t(c.format) << ", byte " << i << ": off by " << worst;
                break;
            }
        }
    }
}

TEST(GlMirror, DepthAndStencilReadBackAsTheCpuWritesThem)
{
    const std::vector<uint8_t> gl = DepthBytes(Backend::Gl), cpu = DepthBytes(Backend::Cpu);
    ASSERT_EQ(gl.size(), cpu.size());
    // Depth may round differently in its lowest bit; the stencil byte is exact.
    for (size_t i = 0; i < gl.size(); i += 4)
    {
        uint32_t a, b;
        std::memcpy(&a, &gl[i], 4);
        std::memcpy(&b, &cpu[i], 4);
        EXPECT_EQ(a & 0xFF, b & 0xFF) << i;
        EXPECT_LE(std::abs(int64_t(a >> 8) - int64_t(b >> 8)), 1) << i;
    }
}

// A change of the bytes between GL's work is uploaded before GL works on the surface again.
TEST(GlMirror, BytesChangedOnTheCpuAreUploadedByVersion)
{
    Canvas canvas(Backend::Gl, 16, 8);
    gfx::Surface& bb = canvas.BackBuffer();
    canvas->Clear(0, nullptr, gfx::ClearFlags::Target, 0xFF0000FFu, 1.0f, 0);
    {
        // Written on the CPU, through the bytes (the read-back comes first).
        uint8_t* bytes = bb.Bytes();
        const uint32_t red = 0xFFFF0000u;
        std::memcpy(bytes + 2 * bb.Pitch() + 4 * 4, &red, 4);
    }
    const gfx::Rect rect{0, 0, 2, 2};
    canvas->Clear(1, &rect, gfx::ClearFlags::Target, 0xFF00FF00u, 1.0f, 0);
    EXPECT_EQ(canvas.Pixel(4, 2), 0xFFFF0000u);
    EXPECT_EQ(canvas.Pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(canvas.Pixel(10, 6), 0xFF0000FFu);
}

// Vertex and index buffers are copied to GL once and then by the bytes that
// changed; user memory is copied for each draw.
TEST(GlMirror, BuffersAreUploadedByVersionAndChangedRange)
{
    Canvas canvas(Backend::Gl, 16, 8);
    const gfxtest::TlVertex quad[] = {{0, 0, 0.5f, 1, 0xFFFF0000u, 0, 0},
                                      {8, 0, 0.5f, 1, 0xFFFF0000u, 0, 0},
                                      {0, 8, 0.5f, 1, 0xFFFF0000u, 0, 0},
                                      {8, 8, 0.5f, 1, 0xFFFF0000u, 0, 0}};
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    gfx::Ref<gfx::VertexBuffer> vb;
    gfx::Ref<gfx::IndexBuffer> ib;
    ASSERT_EQ(canvas->CreateVertexBuffer(sizeof quad, 0, gfx::Pool::Managed, vb), gfx::Result::Ok);
    ASSERT_EQ(canvas->CreateIndexBuffer(sizeof indices, 0, Format::Index16, gfx::Pool::Managed, ib),
              gfx::Result::Ok);
    std::memcpy(vb->Bytes(), quad, sizeof quad);
    std::memcpy(ib->Bytes(), indices, sizeof indices);
    canvas->SetVertexDeclaration(canvas.tl.Get());
    canvas->SetStreamSource(0, vb.Get(), 0, sizeof(gfxtest::TlVertex));
    canvas->SetIndices(ib.Get());
    const gfxgl::GlVertices& gl = canvas.gl->Vertices();
    const auto draw = [&](int32_t baseVertex = 0)
    {
        EXPECT_EQ(canvas->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, baseVertex, 0, 4, 0, 2),
                  gfx::Result::Ok);
    };
    draw();
    EXPECT_EQ(gl.MirroredBytes(), sizeof quad + sizeof indices);
    draw();
    EXPECT_EQ(gl.MirroredBytes(), sizeof quad + sizeof indices) << "nothing changed";
    EXPECT_EQ(canvas.Pixel(4, 4), 0xFFFF0000u);

    // A locked range goes again, and only that: the colours of the four vertices.
    void* locked = nullptr;
    const uint32_t stride = sizeof(gfxtest::TlVertex);
    const uint32_t colours = offsetof(gfxtest::TlVertex, colour), span = 3 * stride + 4;
    ASSERT_EQ(vb->Lock(colours, span, &locked, 0), gfx::Result::Ok);
    const uint32_t green = 0xFF00FF00u;
    for (uint32_t i = 0; i < 4; ++i)
        std::memcpy(static_cast<uint8_t*>(locked) + i * stride, &green, 4);
    vb->Unlock();
    draw();
    EXPECT_EQ(gl.MirroredBytes(), sizeof quad + sizeof indices + span);
    EXPECT_EQ(canvas.Pixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(gl.StagedBytes(), 0u);
    canvas.Rect(8, 0, 16, 8, 0xFF0000FFu); // user memory
    EXPECT_GT(gl.StagedBytes(), 0u);
    EXPECT_EQ(canvas.Pixel(12, 4), 0xFF0000FFu);

    // A buffer made where a released one was gets its own copy.
    canvas->SetStreamSource(0, nullptr, 0, 0);
    vb.Reset();
    gfx::Ref<gfx::VertexBuffer> fresh;
    ASSERT_EQ(canvas->CreateVertexBuffer(sizeof quad, 0, gfx::Pool::Managed, fresh), gfx::Result::Ok);
    auto* v = reinterpret_cast<gfxtest::TlVertex*>(fresh->Bytes());
    std::copy(std::begin(quad), std::end(quad), v);
    for (int i = 0; i < 4; ++i)
        v[i].colour = 0xFFFFFFFFu, v[i].x += 8;
    canvas->SetStreamSource(0, fresh.Get(), 0, sizeof(gfxtest::TlVertex));
    draw();
    EXPECT_EQ(canvas.Pixel(12, 4), 0xFFFFFFFFu);
}
