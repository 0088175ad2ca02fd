// The rasteriser on a 1280x720 target: the fill rate of textured, alpha-blended
// 64x64 sprites one to one and scaled 1.5 times, a frame shaped like the
// in-game console (a translucent panel under 40 lines of 100 glyph quads), on
// one core and on all, and the cost of a draw a glyph. The baseline of the
// glyph draws is the same glyphs a page a draw, of the others a copy of the
// whole target.
#include "benchmarks/support/PairedReporter.h"
#include "benchmarks/support/TargetCopy.h"
#include "platform/gfx/Device.h"
#include "platform/gfxcpu/CpuFactory.h"

#include <cstring>
#include <string>
#include <vector>

namespace gfx
{

namespace
{

constexpr uint32_t kRasterWidth = 1280;
constexpr uint32_t kRasterHeight = 720;

// The sprite renderer's vertex: position, colour as floats, texture coordinates.
struct Vertex
{
    float x, y;
    float r, g, b, a;
    float u, v;
};

const VertexElement kLayout[] = {
    {0, 0, uint8_t(DeclType::Float2), 0, uint8_t(DeclUsage::Position), 0},
    {0, 8, uint8_t(DeclType::Float4), 0, uint8_t(DeclUsage::Color), 0},
    {0, 24, uint8_t(DeclType::Float2), 0, uint8_t(DeclUsage::TexCoord), 0},
    kDeclEnd,
};

// A device drawing the way the sprite shaders do: texture times vertex colour,
// alpha blended, linear filtering, no depth.
struct RasterScene
{
    Ref<Factory> factory = raster::CreateFactory();
    Ref<Device> device;
    Ref<VertexDeclaration> layout;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;

    explicit RasterScene(uint32_t threads)
    {
        factory->SetRasterThreads(threads);
        PresentParameters p;
        p.backBufferWidth = kRasterWidth;
        p.backBufferHeight = kRasterHeight;
        p.backBufferFormat = Format::X8R8G8B8;
        p.presentationInterval = PresentInterval::Immediate;
        factory->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, device);
        device->GetRecorder().SetEnabled(false); // a long run keeps no log
        device->CreateVertexDeclaration(kLayout, layout);
        device->SetVertexDeclaration(layout.Get());
        Matrix4 world; // screen pixels to clip space
        world.m[0] = 2.0f / kRasterWidth;
        world.m[5] = -2.0f / kRasterHeight;
        world.m[12] = -1.0f;
        world.m[13] = 1.0f;
        device->SetTransform(TransformType::World, world);
        device->SetRenderState(RenderState::Lighting, 0);
        device->SetRenderState(RenderState::CullMode, uint32_t(CullMode::None));
        device->SetRenderState(RenderState::ZEnable, 0);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, uint32_t(Blend::SrcAlpha));
        device->SetRenderState(RenderState::DestBlend, uint32_t(Blend::InvSrcAlpha));
        device->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
        device->SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(TextureOp::Modulate));
        device->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
        device->SetSamplerState(0, SamplerState::MagFilter, uint32_t(TextureFilter::Linear));
        device->SetSamplerState(0, SamplerState::MinFilter, uint32_t(TextureFilter::Linear));
        device->BeginScene();
    }
    // The device and its vertex layout were made.
    bool Ready() const { return device && layout; }

    // Null when the device refuses it.
    Ref<Texture> MakeTexture(uint32_t size, uint32_t seed)
    {
        Ref<Texture> t;
        device->CreateTexture(size, size, 1, 0, Format::A8R8G8B8, Pool::Managed, t);
        if (!t) return t;
        Surface& s = *t->Level(0);
        uint8_t* bytes = s.Bytes();
        for (uint32_t y = 0; y < size; ++y)
            for (uint32_t x = 0; x < size; ++x)
            {
                const uint32_t v = (x * 37 + y * 11 + seed) * 2654435761u;
                const uint32_t alpha = ((x ^ y) & 8) ? 0xFF : (v >> 24) | 0x40;
                const uint32_t word = alpha << 24 | (v & 0xFFFFFF);
                std::memcpy(bytes + y * s.Pitch() + x * 4, &word, 4);
            }
        return t;
    }

    // A quad as the sprite renderer writes it (source in texels of a texture `size` wide).
    void AddQuad(float left, float top, float right, float bottom, float s0, float t0, float s1, float t1,
                 float size, const float colour[4])
    {
        const uint16_t first = uint16_t(vertices.size());
        auto add = [&](float x, float y, float s, float t)
        {
            vertices.push_back(
                {x, y, colour[0], colour[1], colour[2], colour[3], (s + 0.5f) / size, (t + 0.5f) / size});
        };
        add(left, top, s0, t0);
        add(left, bottom, s0, t1);
        add(right, bottom, s1, t1);
        add(right, top, s1, t0);
        for (uint16_t i : {0, 2, 1, 0, 3, 2})
            indices.push_back(uint16_t(first + i));
    }

    void Flush()
    {
        if (indices.empty()) return;
        device->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, uint32_t(vertices.size()),
                                       uint32_t(indices.size() / 3), indices.data(), Format::Index16,
                                       vertices.data(), sizeof(Vertex));
        vertices.clear();
        indices.clear();
    }
};

const float kWhite[4] = {1, 1, 1, 1};

// Sprites drawn one draw each, as the sprite renderer does, spread over the screen.
void Sprites(benchmark::State& state, float scale)
{
    RasterScene scene(1);
    if (!scene.Ready()) return state.SkipWithError("the device was refused");
    Ref<Texture> sprite = scene.MakeTexture(64, 1);
    if (!sprite) return state.SkipWithError("the texture was refused");
    scene.device->SetTexture(0, sprite.Get());
    const float size = 64 * scale;
    const int count = 256;
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            const float x = float((i * 97) % int(kRasterWidth - size)),
                        y = float((i * 53) % int(kRasterHeight - size));
            scene.AddQuad(x, y, x + size, y + size, 0, 0, 64, 64, 64, kWhite);
            scene.Flush();
        }
        scene.device->FinishDraws();
    }
    const double pixels = double(count) * size * size;
    state.counters["Mpixels/s"] =
        benchmark::Counter(pixels * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// 40 lines of 100 glyphs of about 8x16 pixels in colour runs, one draw a line,
// over a translucent panel that covers the screen.
void RasterConsole(benchmark::State& state, uint32_t threads)
{
    RasterScene scene(threads);
    if (!scene.Ready()) return state.SkipWithError("the device was refused");
    Ref<Texture> font = scene.MakeTexture(256, 2);
    Ref<Texture> panel = scene.MakeTexture(1, 3);
    if (!font || !panel) return state.SkipWithError("the textures were refused");
    const float shade[4] = {0.1f, 0.1f, 0.2f, 0.75f};
    const float colours[4][4] = {{1, 1, 1, 1}, {1, 0.8f, 0.2f, 1}, {0.4f, 1, 0.4f, 1}, {1, 0.3f, 0.3f, 1}};
    for (auto _ : state)
    {
        scene.device->Clear(0, nullptr, ClearFlags::Target, 0xFF204060u, 1.0f, 0);
        scene.device->SetTexture(0, panel.Get());
        scene.AddQuad(0, 0, kRasterWidth, kRasterHeight, 0, 0, 1, 1, 1, shade);
        scene.Flush();
        scene.device->SetTexture(0, font.Get());
        for (int line = 0; line < 40; ++line)
        {
            float x = 8;
            for (int c = 0; c < 100; ++c)
            {
                const int glyph = (line * 100 + c) * 7 % 256;
                const float w = 6.0f + float(glyph % 5); // proportional glyphs
                scene.AddQuad(x, float(8 + line * 17), x + w, float(8 + line * 17 + 16),
                              float(glyph % 16 * 16), float(glyph / 16 * 16), float(glyph % 16 * 16) + w,
                              float(glyph / 16 * 16 + 16), 256, colours[(c / 12 + line) % 4]);
                x += w + 4.0f;
            }
            scene.Flush();
        }
        scene.device->FinishDraws();
    }
}

// 4,000 glyph quads of 8x16 pixels from four pages, each its own draw as the
// sprite renderer makes them (or, with `batched`, all of a page in one draw):
// the difference is what the rasteriser pays per draw.
void GlyphDraws(benchmark::State& state, bool batched)
{
    RasterScene scene(1);
    if (!scene.Ready()) return state.SkipWithError("the device was refused");
    std::vector<Ref<Texture>> pages;
    for (uint32_t i = 0; i < 4; ++i)
        if (!pages.emplace_back(scene.MakeTexture(128, 4 + i)))
            return state.SkipWithError("a page was refused");
    for (auto _ : state)
    {
        for (uint32_t page = 0; page < pages.size(); ++page)
        {
            scene.device->SetTexture(0, pages[page].Get());
            for (int i = 0; i < 1000; ++i)
            {
                const float x = float(i % 125 * 10), y = float(i / 125 * 90 + page * 20);
                const float s = float(i % 16 * 8), t = float(i / 16 % 8 * 16);
                scene.AddQuad(x, y, x + 8, y + 16, s, t, s + 8, t + 16, 128, kWhite);
                if (!batched) scene.Flush();
            }
            scene.Flush();
        }
        scene.device->FinishDraws();
    }
}

} // namespace

const bool kRasterRegistered = []
{
    const auto ms = benchmark::kMillisecond;
    for (const char* name : {"sprites_1to1_one_core", "sprites_scaled_1_5_one_core", "console_frame_one_core",
                             "console_frame_all_cores"})
        benchmark::RegisterBenchmark((std::string(name) + "/baseline").c_str(), CopyTarget,
                                     size_t(kRasterWidth) * kRasterHeight)
            ->Unit(ms);
    benchmark::RegisterBenchmark("sprites_1to1_one_core/ours", Sprites, 1.0f)->Unit(ms);
    benchmark::RegisterBenchmark("sprites_scaled_1_5_one_core/ours", Sprites, 1.5f)->Unit(ms);
    benchmark::RegisterBenchmark("console_frame_one_core/ours", RasterConsole, 1u)->Unit(ms);
    benchmark::RegisterBenchmark("console_frame_all_cores/ours", RasterConsole, 0u)->Unit(ms);
    // The baseline draws the same glyphs a page at a time.
    benchmark::RegisterBenchmark("glyph_draws_one_core/baseline", GlyphDraws, true)->Unit(ms);
    benchmark::RegisterBenchmark("glyph_draws_one_core/ours", GlyphDraws, false)->Unit(ms);
    return true;
}();

} // namespace gfx

RUVEX_BENCHMARK_MAIN()
