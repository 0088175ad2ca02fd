/*
 * Builds a CPU-rasterised device around a back buffer and helpers for tests that draw on it and
 * read pixels back. Canvas sets up the device, declares three vertex layouts and opens a scene.
 * The Draw functions then pick a layout, work out the primitive count from the vertex count and
 * draw from user memory. Pixel and Pixels read through ReadPixel, which converts any surface
 * format to an ARGB word. MakeTexture fills every level from a callback, and ExpectGolden compares
 * a surface against a stored image.
 */
#include "RasterTestSupport.h"
#include "platform/gfxcpu/CpuFactory.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfximage/DeviceImage.h"
#include "platform/gfximage/ImageDecoder.h"
#include "platform/gfximage/ImageEncoder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace rastertest
{
using namespace gfx;

uint32_t ReadPixel(const Surface& s, uint32_t x, uint32_t y)
{
    const uint8_t* bytes = s.Bytes(); // finishes the draws into the surface
    const uint32_t size = GetFormatInfo(s.GetFormat()).bytesPerPixel;
    const uint8_t* p = bytes + size_t(y) * s.Pitch() + size_t(x) * size;
    // These two formats already store a 32-bit ARGB word, so it is copied as is. Other formats go
    // through the colour codec, and ColorToArgb repacks the result.
    if (s.GetFormat() == Format::A8R8G8B8 || s.GetFormat() == Format::X8R8G8B8)
    {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    ColorValue c;
    DecodeColor(s.GetFormat(), p, c);
    return ColorToArgb(c);
}

Canvas::Canvas(uint32_t width, uint32_t height, uint32_t threads, Format format, Format depth,
               WindowHandle window)
    : factory(raster::CreateFactory())
{
    // The thread count goes to the factory before CreateDevice, which is where the device takes
    // its rasteriser settings.
    factory->SetRasterThreads(threads);
    // A small desktop keeps the device's picture of the screen cheap.
    factory->Adapters()[0].desktopMode.width = std::max(width, 128u);
    factory->Adapters()[0].desktopMode.height = std::max(height, 128u);
    // Depth buffering is requested only when a depth format is given; Format::Unknown leaves the
    // canvas without one.
    PresentParameters p = gfxtest::Windowed(width, height, depth != Format::Unknown);
    p.backBufferFormat = format;
    p.autoDepthStencilFormat = depth;
    p.deviceWindow = window;
    EXPECT_EQ(
        factory->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, device),
        Result::Ok);
    // All three vertex declarations are created once here, and each Draw function selects its own
    // before drawing.
    EXPECT_EQ(device->CreateVertexDeclaration(kTlLayout, tl), Result::Ok);
    EXPECT_EQ(device->CreateVertexDeclaration(kSpriteLayout, sprite), Result::Ok);
    EXPECT_EQ(device->CreateVertexDeclaration(kClipLayout, clip), Result::Ok);
    device->SetRenderState(RenderState::Lighting, 0);
    device->SetRenderState(RenderState::CullMode, uint32_t(CullMode::None));
    // Drawing runs inside the scene opened here, which is why the tests can draw straight after
    // construction.
    device->BeginScene();
    Clear(0);
}

Surface& Canvas::BackBuffer() const
{
    Ref<Surface> bb;
    device->GetBackBuffer(0, 0, bb);
    return *bb; // the device keeps it alive
}

std::vector<uint32_t> Canvas::Pixels() const
{
    return SurfacePixels(BackBuffer());
}

void Canvas::Clear(uint32_t argb)
{
    Ref<Surface> depth;
    device->GetDepthStencilSurface(depth);
    // The target is always cleared. Depth is reset to 1.0 and stencil to 0 only when a depth
    // surface exists, with stencil only when its format has one.
    uint32_t flags = ClearFlags::Target;
    if (depth)
        flags |=
            ClearFlags::ZBuffer | (GetFormatInfo(depth->GetFormat()).hasStencil ? ClearFlags::Stencil : 0);
    EXPECT_EQ(device->Clear(0, nullptr, flags, argb, 1.0f, 0), Result::Ok);
}

void Canvas::Draw(PrimitiveType type, const std::vector<TlVertex>& v)
{
    device->SetVertexDeclaration(tl.Get());
    // Converts vertices to primitives per type. For example, four vertices make 1 list triangle, 2
    // strip triangles, 2 list lines, 3 strip lines or 4 points. Strips and fans fall to the last
    // case, size − 2.
    const uint32_t count = type == PrimitiveType::TriangleList ? uint32_t(v.size() / 3)
                           : type == PrimitiveType::LineList   ? uint32_t(v.size() / 2)
                           : type == PrimitiveType::PointList  ? uint32_t(v.size())
                           : type == PrimitiveType::LineStrip  ? uint32_t(v.size() - 1)
                                                               : uint32_t(v.size() - 2);
    EXPECT_EQ(device->DrawPrimitiveUP(type, count, v.data(), sizeof(TlVertex)), Result::Ok);
}

void Canvas::DrawSprites(PrimitiveType type, const std::vector<SpriteVertex>& v)
{
    device->SetVertexDeclaration(sprite.Get());
    const uint32_t count =
        type == PrimitiveType::TriangleList ? uint32_t(v.size() / 3) : uint32_t(v.size() - 2);
    EXPECT_EQ(device->DrawPrimitiveUP(type, count, v.data(), sizeof(SpriteVertex)), Result::Ok);
}

void Canvas::DrawClip(PrimitiveType type, const std::vector<ClipVertex>& v)
{
    device->SetVertexDeclaration(clip.Get());
    const uint32_t count =
        type == PrimitiveType::TriangleList ? uint32_t(v.size() / 3) : uint32_t(v.size() - 2);
    EXPECT_EQ(device->DrawPrimitiveUP(type, count, v.data(), sizeof(ClipVertex)), Result::Ok);
}

void Canvas::Rect(float left, float top, float right, float bottom, uint32_t colour, float z)
{
    // The strip goes top-left, top-right, bottom-left, bottom-right, giving two triangles. u runs
    // 0 to 1 from left to right and v from top to bottom. The w value of 1 keeps the positions in
    // pixels.
    Draw(PrimitiveType::TriangleStrip, {{left, top, z, 1, colour, 0, 0},
                                        {right, top, z, 1, colour, 1, 0},
                                        {left, bottom, z, 1, colour, 0, 1},
                                        {right, bottom, z, 1, colour, 1, 1}});
}

Ref<Texture> Canvas::MakeTexture(uint32_t width, uint32_t height, uint32_t levels,
                                 const std::function<uint32_t(uint32_t, uint32_t, uint32_t)>& fill,
                                 Format format)
{
    Ref<Texture> t;
    EXPECT_EQ(device->CreateTexture(width, height, levels, 0, format, Pool::Managed, t), Result::Ok);
    // Loops over the levels the device actually created and passes each level's index to `fill`,
    // so levels can be told apart.
    for (uint32_t level = 0; level < t->GetLevelCount(); ++level)
    {
        Surface& s = *t->Level(level);
        const uint32_t size = GetFormatInfo(format).bytesPerPixel;
        for (uint32_t y = 0; y < s.Height(); ++y)
            for (uint32_t x = 0; x < s.Width(); ++x)
                EncodeColor(format, ArgbToColor(fill(x, y, level)),
                            s.Bytes() + size_t(y) * s.Pitch() + x * size);
    }
    return t;
}

Matrix4 ScreenToClip(float width, float height)
{
    Matrix4 m;
    // The x scale and offset map 0..width to −1..1. The negative y scale and offset of +1 map
    // pixel row 0 to +1. For example, with width 64, x = 32 goes to 32 × 2/64 − 1 = 0.
    m.m[0] = 2.0f / width;
    m.m[5] = -2.0f / height;
    m.m[12] = -1.0f;
    m.m[13] = 1.0f;
    return m;
}

void ExpectGolden(const Surface& surface, const std::string& name)
{
    // The check passes only when the comparison returns an empty message; any text it returns is
    // shown in the failure.
    EXPECT_EQ(CompareWithGolden(surface, "tests/platform/gfxcpu/golden/" + name + ".png"), "");
}

} // namespace rastertest
