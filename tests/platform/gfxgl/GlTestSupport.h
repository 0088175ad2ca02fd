/*
 * Builds devices on either the CPU rasteriser or the GL backend, hands them to tests through
 * Canvas and compares what they draw. The Canvas constructor installs a backend maker that records
 * the GL backend and every line it reports, then creates the device, binds default states, begins
 * a scene and clears. MakeMesh leaves buffers, texture and states bound for DrawMesh. Compile and
 * DrawClipQuad feed program tests, and Differences, ExpectSameOnBoth and SurfacePixels turn
 * pictures into comparable words.
 */
#pragma once
// Devices on the OpenGL backend and on the CPU rasteriser side by side: one
// scene drawn by both and compared, pixels read back as the device's bytes.
#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/FormatInfo.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlBackend.h"
#include "platform/gfxgl/GlInstall.h"
#include "platform/gfxgl/GlShaderTranslation.h"
#include "platform/gfxshader/ShaderCompiler.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krScreenVertex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace gltest
{

enum class Backend
{
    Cpu,
    Gl,
};

using gfxtest::kTlLayout;
using gfxtest::TlVertex;

// Position, colour word, one coordinate pair: 24 bytes.
struct MeshVertex
{
    // The member order gives the byte offsets 0, 12 and 16 that kMeshLayout declares, so the two
    // must change together.
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// All three elements read stream 0, whose stride is sizeof(MeshVertex) as MakeMesh binds it.
inline const gfx::VertexElement kMeshLayout[] = {
    {0, 0, uint8_t(gfx::DeclType::Float3), 0, uint8_t(gfx::DeclUsage::Position), 0},
    {0, 12, uint8_t(gfx::DeclType::Color), 0, uint8_t(gfx::DeclUsage::Color), 0},
    {0, 16, uint8_t(gfx::DeclType::Float2), 0, uint8_t(gfx::DeclUsage::TexCoord), 0},
    gfx::kDeclEnd,
};

// A device of either backend, its back buffer the canvas, inside a scene.
struct Canvas
{
    gfx::Ref<gfx::Factory> factory;
    gfx::Ref<gfx::Device> device;
    gfx::Ref<gfx::VertexDeclaration> tl, mesh;
    // Set only when CreateDevice calls the backend maker, so it stays null on the CPU backend or
    // when no shared GL context exists.
    gfxgl::GlBackend* gl = nullptr; // owned by the device
    // Filled by the callback given to MakeBackend; tests count these lines to check that a failure
    // is reported once.
    std::vector<std::string> lines; // what the backend reported

    explicit Canvas(Backend backend, uint32_t width = 64, uint32_t height = 32,
                    gfx::Format format = gfx::Format::X8R8G8B8, os::Window* window = nullptr)
        : factory(gfx::raster::CreateFactory())
    {
        factory->SetRasterThreads(1);
        // The desktop mode is at least 128 on each side: a 64x32 canvas gets a 128x128 desktop
        // while its back buffer stays 64x32.
        factory->Adapters()[0].desktopMode.width = std::max(width, 128u);
        factory->Adapters()[0].desktopMode.height = std::max(height, 128u);
        if (backend == Backend::Gl)
        {
            std::string why;
            gfxgl::GlContext* context = gfxgl::GlContext::Shared(why);
            EXPECT_NE(context, nullptr) << why;
            // Both lambdas capture this, so a Canvas must not be copied or moved once constructed.
            if (context)
                factory->SetBackendMaker(
                    [this, context](os::Window* w)
                    {
                        auto made = gfxgl::MakeBackend(
                            *context, w, [this](const std::string& line) { lines.push_back(line); });
                        gl = made.get();
                        return made;
                    });
        }
        gfx::PresentParameters p;
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = format;
        p.windowed = true;
        p.deviceWindow = window;
        // The auto depth surface is D24S8, whose depth the target tests read as the 24 bits above
        // the stencil.
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = gfx::Format::D24S8;
        p.presentationInterval = gfx::PresentInterval::Immediate;
        EXPECT_EQ(factory->CreateDevice(0, gfx::DeviceType::Hal, nullptr,
                                        gfx::CreateFlags::HardwareVertexProcessing, p, device),
                  gfx::Result::Ok);
        device->CreateVertexDeclaration(kTlLayout, tl);
        device->CreateVertexDeclaration(kMeshLayout, mesh);
        device->SetRenderState(gfx::RenderState::Lighting, 0);
        device->SetRenderState(gfx::RenderState::CullMode, uint32_t(gfx::CullMode::None));
        // Starting with an open scene and an opaque black, depth-1 clear lets tests draw at once;
        // pixels no draw touches read 0xFF000000.
        device->BeginScene();
        device->Clear(0, nullptr, gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer, 0xFF000000u, 1.0f, 0);
    }

    gfx::Device* operator->() const { return device.Get(); }
    gfx::Surface& BackBuffer() const
    {
        gfx::Ref<gfx::Surface> bb;
        device->GetBackBuffer(0, 0, bb);
        return *bb; // the device keeps it alive
    }
    std::vector<uint32_t> Pixels() const { return SurfacePixels(BackBuffer()); }
    // Reads back the whole buffer on each call and indexes it row by row.
    uint32_t Pixel(uint32_t x, uint32_t y) const { return Pixels()[size_t(y) * BackBuffer().Width() + x]; }

    void Draw(gfx::PrimitiveType type, uint32_t count, const std::vector<TlVertex>& v)
    {
        device->SetVertexDeclaration(tl.Get());
        EXPECT_EQ(device->DrawPrimitiveUP(type, count, v.data(), sizeof(TlVertex)), gfx::Result::Ok);
    }
    void Rect(float left, float top, float right, float bottom, uint32_t colour, float z = 0.5f)
    {
        // Strip order is top left, top right, bottom left, bottom right, with w of 1 and texture
        // coordinates spanning 0..1 over the rectangle.
        Draw(gfx::PrimitiveType::TriangleStrip, 2,
             {{left, top, z, 1, colour, 0, 0},
              {right, top, z, 1, colour, 1, 0},
              {left, bottom, z, 1, colour, 0, 1},
              {right, bottom, z, 1, colour, 1, 1}});
    }
};

// Where two pictures of one size differ by more than `tolerance` in a channel.
inline std::string Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t width,
                               int tolerance)
{
    // Pictures of different sizes are reported without comparing any pixel.
    if (a.size() != b.size()) return "sizes differ";
    std::string out;
    size_t shown = 0, count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
        {
            // Each of the four channel bytes is compared; a=0xFF808080 against b=0xFF808084 gives
            // 4, which exceeds a tolerance of 3.
            const int d = int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF);
            if (std::abs(d) <= tolerance) continue;
            ++count;
            if (shown++ < 8)
            {
                char line[96];
                std::snprintf(line, sizeof line, "(%zu,%zu) %08X vs %08X\n", i % width, i / width, a[i],
                              b[i]);
                out += line;
            }
            // Stops at the first channel out of tolerance so that a pixel is counted only once.
            break;
        }
    // An empty string means every channel is within tolerance, which is why tests compare the
    // result with "".
    return count ? std::to_string(count) + " pixels differ:\n" + out : "";
}

// Channels may differ by this much: GL shades in floats where the CPU uses 8-bit steps.
constexpr int kTolerance = 3;

// Draws a scene on a CPU and a GL device and compares the pictures; every draw
// must have gone through GL.
inline void ExpectSameOnBoth(const std::function<void(Canvas&)>& scene, const std::string& name,
                             int tolerance = kTolerance)
{
    // Each backend gets its own device, and the same scene function draws on both.
    Canvas cpu(Backend::Cpu), gl(Backend::Gl);
    scene(cpu);
    scene(gl);
    ASSERT_NE(gl.gl, nullptr);
    // GL must decline no draw and must complete at least one, so a picture matching the CPU only
    // because nothing was drawn fails.
    EXPECT_EQ(gl.gl->Declined(), 0u) << name;
    EXPECT_GT(gl.gl->Drawn(), 0u) << name;
    EXPECT_EQ(Differences(gl.Pixels(), cpu.Pixels(), gl.BackBuffer().Width(), tolerance), "") << name;
}

// An 8x8 A8R8G8B8 checker of 2x2 cells, half of them translucent.
inline gfx::Ref<gfx::Texture> Checker(Canvas& c, uint32_t size = 8,
                                      gfx::Format format = gfx::Format::A8R8G8B8)
{
    gfx::Ref<gfx::Texture> t;
    EXPECT_EQ(c->CreateTexture(size, size, 1, 0, format, gfx::Pool::Managed, t), gfx::Result::Ok);
    gfx::Surface& level = *t->Level(0);
    uint8_t* bytes = level.Bytes();
    const uint32_t pixel = gfx::GetFormatInfo(format).bytesPerPixel;
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            // The cell index (x/2 + y/2) & 1 picks opaque 0xFFFF8040 when odd and half-alpha
            // 0x80204080 when even: (2,0) is opaque, (0,0) translucent. EncodeColor writes the
            // value in the requested format.
            const gfx::ColorValue c = gfx::ArgbToColor(((x / 2 + y / 2) & 1) ? 0xFFFF8040u : 0x80204080u);
            gfx::EncodeColor(format, c, bytes + y * level.Pitch() + x * pixel);
        }
    return t;
}

// Looking down +z, depth 1..100 to 0..1, for a canvas twice as wide as high.
inline gfx::Matrix4 Perspective()
{
    gfx::Matrix4 m;
    const float zf = 100.0f, zn = 1.0f;
    // m[11] copies z into w, so depth is (z*100/99 - 100/99)/z: z=1 gives 0 and z=100 gives
    // 9900/99/100 = 1. x is halved for the 2:1 canvas.
    m.m[0] = 0.5f, m.m[5] = 1.0f, m.m[10] = zf / (zf - zn), m.m[11] = 1.0f;
    m.m[14] = -zn * zf / (zf - zn), m.m[15] = 0.0f;
    return m;
}

// Five vertices, three triangles (one facing away) and a 4x4 texture, bound with depth and culling.
struct Mesh
{
    gfx::Ref<gfx::VertexBuffer> vertices;
    gfx::Ref<gfx::IndexBuffer> indices;
    gfx::Ref<gfx::Texture> texture;
};

inline Mesh MakeMesh(Canvas& c)
{
    const MeshVertex v[] = {{-2, -1, 4, 0xFFFF8080u, 0, 0},
                            {2, -1, 4, 0xFF80FF80u, 1, 0},
                            {-2, 1, 6, 0xFF8080FFu, 0, 1},
                            {2, 1, 6, 0xFFFFFFFFu, 1, 1},
                            {0, 0, 3, 0xFFFFFF00u, 0.5f, 0.5f}};
    // Three index triples over the five vertices; counter-clockwise culling set below decides
    // which of them are drawn.
    const uint16_t indices[] = {0, 2, 1, 1, 2, 3, 0, 1, 4};
    Mesh m;
    c->CreateVertexBuffer(sizeof v, 0, gfx::Pool::Managed, m.vertices);
    c->CreateIndexBuffer(sizeof indices, 0, gfx::Format::Index16, gfx::Pool::Managed, m.indices);
    std::memcpy(m.vertices->Bytes(), v, sizeof v);
    std::memcpy(m.indices->Bytes(), indices, sizeof indices);
    c->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, m.texture);
    uint8_t* texels = m.texture->Level(0)->Bytes();
    for (uint32_t i = 0; i < 16; ++i)
    {
        // (i + i/4) & 1 alternates along each row and shifts by one per row: texel 0 is grey, 1
        // white, 4 (row 1) white.
        const uint32_t v = (i + i / 4) & 1 ? 0xFFFFFFFFu : 0xFF808080u;
        std::memcpy(texels + 4 * i, &v, 4);
    }
    // These bindings stay set after return, and DrawMesh relies on them, so the returned Mesh must
    // outlive the draws.
    c->SetTexture(0, m.texture.Get());
    c->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::TextureFilter::Point));
    c->SetSamplerState(0, gfx::SamplerState::MinFilter, uint32_t(gfx::TextureFilter::Point));
    c->SetRenderState(gfx::RenderState::ZEnable, 1);
    c->SetRenderState(gfx::RenderState::CullMode, uint32_t(gfx::CullMode::CounterClockwise));
    c->SetVertexDeclaration(c.mesh.Get());
    c->SetStreamSource(0, m.vertices.Get(), 0, sizeof(MeshVertex));
    c->SetIndices(m.indices.Get());
    return m;
}

inline void DrawMesh(Canvas& c)
{
    // Three triangles read from index 0 over vertices 0..4.
    EXPECT_EQ(c->DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, 5, 0, 3), gfx::Result::Ok);
}

inline gfx::ShaderCodePtr Compile(const char* source, const char* target)
{
    // No defines and entry point "main"; on failure the messages go into the test output and a
    // null code is returned.
    const gfx::ShaderCompileResult r = gfx::CompileShader(source, {}, nullptr, "main", target);
    EXPECT_NE(r.code, nullptr) << r.messages;
    return r.code;
}

// A quad between x = left and right in clip space, as high as the target.
inline void DrawClipQuad(Canvas& c, float left = -1.0f, float right = 1.0f)
{
    // Strip order top left, top right, bottom left, bottom right; each vertex is two floats, hence
    // the stride of 8.
    const float quad[] = {left, 1.0f, right, 1.0f, left, -1.0f, right, -1.0f};
    const gfx::VertexElement layout[] = {
        {0, 0, uint8_t(gfx::DeclType::Float2), 0, uint8_t(gfx::DeclUsage::Position), 0},
        gfx::kDeclEnd,
    };
    // A fresh declaration is created and bound on each call, replacing whatever declaration was
    // set.
    gfx::Ref<gfx::VertexDeclaration> declaration;
    ASSERT_EQ(c->CreateVertexDeclaration(layout, declaration), gfx::Result::Ok);
    c->SetVertexDeclaration(declaration.Get());
    EXPECT_EQ(c->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, quad, 8), gfx::Result::Ok);
}

} // namespace gltest
