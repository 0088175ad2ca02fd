// One frame of the race's fixed-function share on a 1280x720 back buffer,
// drawn through OpenGL (llvmpipe without a GPU) and, as the baseline, on the
// CPU rasteriser on every core: a textured ground mesh of 8,192 triangles
// under depth, a translucent HUD panel and 60 lines of 40 glyph quads a
// draw, and the back buffer read back as a present reads it. Frames per
// second are counted for both.
#include "benchmarks/support/PairedReporter.h"
#include "platform/gfx/Device.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlInstall.h"

#include <cstring>
#include <vector>

namespace gfx
{

namespace
{

// The back buffer's size in pixels; the HUD is placed in these pixels, and 720 / 1280 = 0.5625 is
// the projection's x scale below.
constexpr uint32_t kGlFrameWidth = 1280;
constexpr uint32_t kGlFrameHeight = 720;
// 64 cells a side gives 65 x 65 = 4,225 vertices, within reach of 16-bit indices, and 64 * 64 * 2
// = 8,192 triangles.
constexpr int kGrid = 64; // ground cells a side, two triangles each

// Matches kGroundLayout: position at byte 0, colour at 12, texture coordinates at 16, 24 bytes a
// vertex.
struct GroundVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Matches kScreenLayout: x and y are already pixels with rhw 1, colour at byte 16 and texture
// coordinates at 20.
struct ScreenVertex
{
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

const VertexElement kGroundLayout[] = {
    {0, 0, uint8_t(DeclType::Float3), 0, uint8_t(DeclUsage::Position), 0},
    {0, 12, uint8_t(DeclType::Color), 0, uint8_t(DeclUsage::Color), 0},
    {0, 16, uint8_t(DeclType::Float2), 0, uint8_t(DeclUsage::TexCoord), 0},
    kDeclEnd,
};

const VertexElement kScreenLayout[] = {
    {0, 0, uint8_t(DeclType::Float4), 0, uint8_t(DeclUsage::PositionT), 0},
    {0, 16, uint8_t(DeclType::Color), 0, uint8_t(DeclUsage::Color), 0},
    {0, 20, uint8_t(DeclType::Float2), 0, uint8_t(DeclUsage::TexCoord), 0},
    kDeclEnd,
};

// Fills a size x size managed texture with a hash of each texel's position and the seed, so the
// two seeds give different textures; when the device refuses the texture the empty Ref is returned
// and Ready reports it.
Ref<Texture> Noise(Device& device, uint32_t size, uint32_t seed)
{
    Ref<Texture> t;
    device.CreateTexture(size, size, 1, 0, Format::A8R8G8B8, Pool::Managed, t);
    if (!t) return t;
    Surface& s = *t->Level(0);
    uint8_t* bytes = s.Bytes();
    // Rows are stepped by Pitch(), not size * 4, so any padding at the end of a row is skipped.
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x)
        {
            // ORing in 0x60000000 sets two bits of the word's top byte, so that byte is never
            // below 0x60 whatever the hash gives.
            const uint32_t word = ((x * 37 + y * 11 + seed) * 2654435761u) | 0x60000000u;
            std::memcpy(bytes + y * s.Pitch() + x * 4, &word, 4);
        }
    return t;
}

// Holds the device and everything one frame draws; it is built once per case and then drawn many
// times.
struct GlFrame
{
    Ref<Factory> factory = raster::CreateFactory();
    Ref<Device> device;
    Ref<VertexDeclaration> ground, screen;
    Ref<VertexBuffer> groundVertices;
    Ref<IndexBuffer> groundIndices;
    Ref<Texture> road, font;
    std::vector<ScreenVertex> glyphs;
    // True only when OpenGL was both asked for and granted by ChooseBackend.
    bool drawsWithGl = false;

    // Every resource made, and OpenGL drawing when it was asked for.
    bool Ready(bool gl) const
    {
        return device && ground && screen && groundVertices && groundIndices && road && font &&
               drawsWithGl == gl;
    }

    explicit GlFrame(bool gl)
    {
        factory->SetRecording(false);
        // The && skips ChooseBackend for the baseline, which therefore stays on the CPU factory.
        drawsWithGl = gl && gfxgl::ChooseBackend(*factory, "gl").gl;
        PresentParameters p;
        p.backBufferWidth = kGlFrameWidth;
        p.backBufferHeight = kGlFrameHeight;
        p.backBufferFormat = Format::X8R8G8B8;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = Format::D24S8;
        p.presentationInterval = PresentInterval::Immediate;
        // The device comes back through the last argument and stays empty when refused; returning
        // then leaves Ready false instead of drawing with no device.
        factory->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, device);
        if (!device) return;
        device->CreateVertexDeclaration(kGroundLayout, ground);
        device->CreateVertexDeclaration(kScreenLayout, screen);
        road = Noise(*device, 256, 1);
        font = Noise(*device, 256, 2);
        MakeGround();
        // These states are set once because Draw never changes them; the states Draw sets are the
        // ones its HUD switches each frame.
        device->SetRenderState(RenderState::Lighting, 0);
        device->SetSamplerState(0, SamplerState::MagFilter, uint32_t(TextureFilter::Linear));
        device->SetSamplerState(0, SamplerState::MinFilter, uint32_t(TextureFilter::Linear));
        Matrix4 projection; // looking down +z from above the ground
        // m[0] = 0.5625 = 720 / 1280 scales x by the back buffer's aspect.
        projection.m[0] = 0.5625f, projection.m[10] = 1.0f, projection.m[11] = 1.0f, projection.m[14] = -1.0f;
        projection.m[15] = 0.0f;
        device->SetTransform(TransformType::Projection, projection);
    }

    void MakeGround()
    {
        std::vector<GroundVertex> v;
        // Vertices go row by row along z, from 2 to 66 in front of the eye at height -2; the
        // colour drops by 3 per row, and dividing by 4 repeats the texture 16 times across the
        // grid.
        for (int z = 0; z <= kGrid; ++z)
            for (int x = 0; x <= kGrid; ++x)
                v.push_back({float(x - kGrid / 2), -2.0f, 2.0f + float(z), 0xFFFFFFFFu - uint32_t(z * 3),
                             float(x) / 4, float(z) / 4});
        std::vector<uint16_t> ix;
        for (int z = 0; z < kGrid; ++z)
            for (int x = 0; x < kGrid; ++x)
            {
                // a is the cell's corner in row z and b the same corner one row on; e.g. z = 0, x
                // = 0 gives triangles (0, 65, 1) and (1, 65, 66).
                const auto a = uint16_t(z * (kGrid + 1) + x), b = uint16_t(a + kGrid + 1);
                for (uint16_t i : {a, b, uint16_t(a + 1), uint16_t(a + 1), b, uint16_t(b + 1)})
                    ix.push_back(i);
            }
        device->CreateVertexBuffer(uint32_t(v.size() * sizeof v[0]), 0, Pool::Managed, groundVertices);
        device->CreateIndexBuffer(uint32_t(ix.size() * 2), 0, Format::Index16, Pool::Managed, groundIndices);
        // A refused buffer leaves its Ref empty; nothing is copied and Ready fails.
        if (!groundVertices || !groundIndices) return;
        std::memcpy(groundVertices->Bytes(), v.data(), v.size() * sizeof v[0]);
        std::memcpy(groundIndices->Bytes(), ix.data(), ix.size() * 2);
    }

    void Glyph(float x, float y, float w, uint32_t colour, float s, float t)
    {
        // Two triangles as six vertices, 16 pixels tall and w wide, sampling a 0.03 by 0.06 patch
        // of the texture starting at (s, t).
        const ScreenVertex q[] = {{x, y, 0, 1, colour, s, t},
                                  {x + w, y, 0, 1, colour, s + 0.03f, t},
                                  {x, y + 16, 0, 1, colour, s, t + 0.06f},
                                  {x, y + 16, 0, 1, colour, s, t + 0.06f},
                                  {x + w, y, 0, 1, colour, s + 0.03f, t},
                                  {x + w, y + 16, 0, 1, colour, s + 0.03f, t + 0.06f}};
        glyphs.insert(glyphs.end(), std::begin(q), std::end(q));
    }

    void FlushGlyphs()
    {
        // Six vertices a quad makes size / 3 the triangle count: 2 for the panel, 80 for a line of
        // 40 glyphs, each flush being one draw.
        device->DrawPrimitiveUP(PrimitiveType::TriangleList, uint32_t(glyphs.size() / 3), glyphs.data(),
                                sizeof(ScreenVertex));
        glyphs.clear();
    }

    void Draw()
    {
        device->BeginScene();
        device->Clear(0, nullptr, ClearFlags::Target | ClearFlags::ZBuffer, 0xFF6080A0u, 1.0f, 0);
        // Depth on and blending off are set every frame because the previous frame's HUD left them
        // the other way.
        device->SetRenderState(RenderState::ZEnable, 1);
        device->SetRenderState(RenderState::AlphaBlendEnable, 0);
        device->SetTexture(0, road.Get());
        device->SetVertexDeclaration(ground.Get());
        device->SetStreamSource(0, groundVertices.Get(), 0, sizeof(GroundVertex));
        device->SetIndices(groundIndices.Get());
        device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, (kGrid + 1) * (kGrid + 1), 0,
                                     kGrid * kGrid * 2);
        // The HUD: a panel and text, blended, without depth.
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, uint32_t(Blend::SrcAlpha));
        device->SetRenderState(RenderState::DestBlend, uint32_t(Blend::InvSrcAlpha));
        // The drawn alpha is the texture's alpha multiplied by the vertex's.
        device->SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(TextureOp::Modulate));
        device->SetVertexDeclaration(screen.Get());
        device->SetTexture(0, nullptr);
        // The panel: a 1280-wide, 16-pixel strip at the top with vertex alpha 0x80 and no texture.
        Glyph(0, 0, float(kGlFrameWidth), 0x80102040u, 0, 0);
        FlushGlyphs();
        device->SetTexture(0, font.Get());
        for (int line = 0; line < 60; ++line)
        {
            for (int c = 0; c < 40; ++c)
                Glyph(float(8 + c * 11), float(4 + line * 11), 8, 0xFFFFFFFFu - uint32_t(line * 0x10203),
                      float(c % 16) / 16, float(line % 8) / 8);
            FlushGlyphs();
        }
        device->EndScene();
        Ref<Surface> bb;
        device->GetBackBuffer(0, 0, bb);
        // The cast makes the call use Bytes()'s const overload, after EndScene.
        benchmark::DoNotOptimize(static_cast<const Surface&>(*bb).Bytes()); // the present's read
    }
};

void DrawFrames(benchmark::State& state, bool gl)
{
    GlFrame frame(gl);
    // Ready(gl) also fails when OpenGL was asked for but not granted, so the ours case never times
    // the CPU rasteriser in its place.
    if (!frame.Ready(gl))
        return state.SkipWithError("the device, its resources or its OpenGL context were refused");
    frame.Draw(); // GL compiles its programs on the first frame
    for (auto _ : state)
        frame.Draw();
    // kIsRate divides the iteration count by the elapsed seconds, giving frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Registers both cases during static initialisation, passing the bool on to DrawFrames; their
// shared prefix lets PairedReporter print them as one pair.
const bool kGlFrameRegistered = []
{
    benchmark::RegisterBenchmark("race_frame_fixed_function/baseline", DrawFrames, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("race_frame_fixed_function/ours", DrawFrames, true)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace gfx

RUVEX_BENCHMARK_MAIN()
