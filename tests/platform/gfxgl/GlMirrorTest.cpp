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
