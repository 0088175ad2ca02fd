#include "GlTestSupport.h"

using namespace gltest;

namespace
{
// The depth of a D24S8 surface at a pixel: the 24 bits above the stencil.
float GlTargetDepthAt(const gfx::Surface& depth, uint32_t x, uint32_t y)
{
    uint32_t word = 0;
    std::memcpy(&word, depth.Bytes() + size_t(y) * depth.Pitch() + x * 4, 4);
    return float(word >> 8) / 16777215.0f;
}
} // namespace

// A colour target smaller than the bound depth is allowed by the device, and
// the renderer binds depth textures that its programs read later: every such
// draw lands in the target on GL as on the CPU.
TEST(GlTargets, SmallerTargetThanEachDepthKindIsDrawn)
{
    struct Case
    {
        const char* name;
        gfx::Format depth; // Unknown: the device's own D24S8 surface
    };
    const Case cases[] = {{"own surface", gfx::Format::Unknown},
                          {"sampleable 24-bit", gfx::Format::INTZ},
                          {"16-bit texture", gfx::Format::D16}};
    for (const Case& k : cases)
        for (Backend backend : {Backend::Cpu, Backend::Gl})
        {
            Canvas c(backend);
            gfx::Ref<gfx::Texture> depth;
            if (k.depth != gfx::Format::Unknown)
            {
                ASSERT_EQ(
                    c->CreateTexture(64, 32, 1, gfx::Usage::DepthStencil, k.depth, gfx::Pool::Default, depth),
                    gfx::Result::Ok)
                    << k.name;
                c->SetDepthStencilSurface(depth->Level(0));
                c->Clear(0, nullptr, gfx::ClearFlags::ZBuffer, 0, 1.0f, 0);
            }
            gfx::Ref<gfx::Texture> small;
            ASSERT_EQ(c->CreateTexture(16, 8, 1, gfx::Usage::RenderTarget, gfx::Format::A8R8G8B8,
                                       gfx::Pool::Default, small),
                      gfx::Result::Ok);
            c->SetRenderTarget(0, small->Level(0));
            c->Clear(0, nullptr, gfx::ClearFlags::Target, 0xFF000000u, 1.0f, 0);
            c->SetRenderState(gfx::RenderState::ZEnable, 1);
            c.Rect(2, 2, 10, 6, 0xFF30C050u);
            const std::vector<uint32_t> pixels = SurfacePixels(*small->Level(0));
            EXPECT_EQ(pixels[3 * 16 + 4] & 0xFFFFFFu, 0x30C050u) << k.name;
            EXPECT_EQ(pixels[7 * 16 + 14] & 0xFFFFFFu, 0u) << k.name;
            if (c.gl)
            {
                EXPECT_EQ(c.gl->Declined(), 0u) << k.name;
            }
        }
}

// A render target with automatic mip maps, drawn into and then sampled far
// smaller, shows its lower levels: fine stripes average to grey.
TEST(GlTargets, AutomaticMipMapsFollowTheDrawnTopLevel)
{
    Canvas c(Backend::Gl);
    gfx::Ref<gfx::Texture> striped;
    ASSERT_EQ(c->CreateTexture(16, 16, 0, gfx::Usage::RenderTarget | gfx::Usage::AutoGenMipmap,
                               gfx::Format::A8R8G8B8, gfx::Pool::Default, striped),
              gfx::Result::Ok);
    EXPECT_EQ(striped->GetLevelCount(), 1u);
    gfx::Ref<gfx::Surface> back;
    c->GetRenderTarget(0, back);
    c->SetDepthStencilSurface(nullptr);
    c->SetRenderTarget(0, striped->Level(0));
    c->Clear(0, nullptr, gfx::ClearFlags::Target, 0xFF000000u, 1.0f, 0);
    for (float x = 0; x < 16; x += 2)
        c.Rect(x, 0, x + 1, 16, 0xFFFFFFFFu);
    c->SetRenderTarget(0, back.Get());
    c->SetTexture(0, striped.Get());
    for (gfx::SamplerState s : {gfx::SamplerState::MinFilter, gfx::SamplerState::MipFilter})
        c->SetSamplerState(0, s, uint32_t(gfx::TextureFilter::Point));
    c->SetTextureStageState(0, gfx::TextureStageState::ColorOp, uint32_t(gfx::TextureOp::SelectArg1));
    c->SetTextureStageState(0, gfx::TextureStageState::ColorArg1, gfx::TextureArg::Texture);
    striped->GenerateMipSubLevels();
    c.Rect(0, 0, 2, 2, 0xFFFFFFFFu);
    const uint32_t grey = c.Pixel(0, 0) & 0xFFu;
    EXPECT_NEAR(int(grey), 0x80, 4);
    EXPECT_EQ(c.gl->Declined(), 0u);
}

// The G-buffer's binding: a program writes its four colours into four
// targets at once; a target without memory (format 31 to the video code)
// lets the depth be drawn alone.
TEST(GlTargets, FourTargetsAndATargetWithoutMemory)
{
    constexpr const char* kScreen =
        "float4 main(float2 pos : POSITION) : POSITION { return float4(pos, 0.25, 1); }";
    constexpr const char* kFour = R"(
struct Out { float4 c0 : COLOR0; float4 c1 : COLOR1; float4 c2 : COLOR2; float4 c3 : COLOR3; };
Out main()
{
    Out o;
    o.c0 = float4(1, 0, 0, 1);
    o.c1 = float4(0, 1, 0, 1);
    o.c2 = float4(0, 0, 1, 1);
    o.c3 = float4(1, 1, 1, 1);
    return o;
}
)";
    Canvas gl(Backend::Gl);
    gfx::Ref<gfx::VertexShader> vs;
    gfx::Ref<gfx::PixelShader> ps;
    ASSERT_EQ(gl->CreateVertexShader(Compile(kScreen, "vs_3_0"), vs), gfx::Result::Ok);
    ASSERT_EQ(gl->CreatePixelShader(Compile(kFour, "ps_3_0"), ps), gfx::Result::Ok);
    gl->SetVertexShader(vs.Get());
    gl->SetPixelShader(ps.Get());
    std::vector<gfx::Ref<gfx::Texture>> targets(4);
    for (uint32_t i = 0; i < 4; ++i)
    {
        ASSERT_EQ(gl->CreateTexture(16, 8, 1, gfx::Usage::RenderTarget, gfx::Format::A8R8G8B8,
                                    gfx::Pool::Default, targets[i]),
                  gfx::Result::Ok);
        gl->SetRenderTarget(i, targets[i]->Level(0));
    }
    DrawClipQuad(gl);
    const uint32_t expected[] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(SurfacePixels(*targets[i]->Level(0))[20] & 0xFFFFFFu, expected[i]) << "target " << i;

    // Depth alone: the back buffer's depth takes 0.25 where the quad covers it.
    gfx::Ref<gfx::Surface> none, depth;
    ASSERT_EQ(
        gl->CreateRenderTarget(64, 32, gfx::Format::NullTarget, gfx::MultisampleType::None, 0, false, none),
        gfx::Result::Ok);
    for (uint32_t i = 1; i < 4; ++i)
        gl->SetRenderTarget(i, nullptr);
    gl->SetRenderTarget(0, none.Get());
    gl->SetRenderState(gfx::RenderState::ZEnable, 1);
    DrawClipQuad(gl, -1.0f, 0.0f);
    EXPECT_EQ(gl.gl->Declined(), 0u);
    gl->GetDepthStencilSurface(depth);
    const auto depthAt = [&](uint32_t x, uint32_t y) { return GlTargetDepthAt(*depth, x, y); };
    EXPECT_NEAR(depthAt(4, 4), 0.25f, 1e-3f);
    EXPECT_NEAR(depthAt(40, 4), 1.0f, 1e-3f);
}

// Clears made on the framebuffer the draws bind (two targets and the depth):
// each image takes its value inside the clear's rectangle only, and a target
// cleared alone later leaves the other as it was.
TEST(GlTargets, ClearsReachEachTargetAndTheDepthInsideTheirRectangle)
{
    Canvas gl(Backend::Gl);
    std::vector<gfx::Ref<gfx::Texture>> targets(2);
    for (uint32_t i = 0; i < 2; ++i)
    {
        ASSERT_EQ(gl->CreateTexture(16, 8, 1, gfx::Usage::RenderTarget, gfx::Format::A8R8G8B8,
                                    gfx::Pool::Default, targets[i]),
                  gfx::Result::Ok);
        gl->SetRenderTarget(i, targets[i]->Level(0));
    }
    const uint32_t all = gfx::ClearFlags::Target | gfx::ClearFlags::ZBuffer;
    gl->Clear(0, nullptr, all, 0xFF102030u, 0.5f, 0);
    const gfx::Rect inner{2, 2, 6, 4};
    gl->Clear(1, &inner, all, 0xFF405060u, 0.25f, 0);
    const auto colourAt = [&](uint32_t target, uint32_t x, uint32_t y)
    { return SurfacePixels(*targets[target]->Level(0))[y * 16 + x] & 0xFFFFFFu; };
    for (uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(colourAt(i, 3, 3), 0x405060u) << "target " << i;
        EXPECT_EQ(colourAt(i, 10, 5), 0x102030u) << "target " << i;
    }
    gfx::Ref<gfx::Surface> depth;
    gl->GetDepthStencilSurface(depth);
    const auto depthAt = [&](uint32_t x, uint32_t y) { return GlTargetDepthAt(*depth, x, y); };
    EXPECT_NEAR(depthAt(3, 3), 0.25f, 1e-3f);
    EXPECT_NEAR(depthAt(10, 5), 0.5f, 1e-3f);

    gl->SetRenderTarget(1, nullptr);
    gl->SetRenderTarget(0, targets[1]->Level(0));
    gl->Clear(0, nullptr, gfx::ClearFlags::Target, 0xFF708090u, 1.0f, 0);
    EXPECT_EQ(colourAt(1, 3, 3), 0x708090u);
    EXPECT_EQ(colourAt(0, 3, 3), 0x405060u) << "a target not current keeps its pixels";
    EXPECT_EQ(gl.gl->Declined(), 0u);
}

// A target left on a stage the program never reads is no feedback: the draw
// lands (the deferred frame leaves its depth on a stage after the lights). A
// program reading its own target is still refused.
TEST(GlTargets, OnlyTheStagesAProgramReadsCountAsDrawingIntoWhatItSamples)
{
    constexpr const char* kScreen =
        "float4 main(float2 pos : POSITION) : POSITION { return float4(pos, 0.25, 1); }";
    constexpr const char* kSampleFirst =
        "sampler2D First : register(s0); float4 main() : COLOR { return tex2D(First, float2(0.3, 0.3)); }";
    Canvas gl(Backend::Gl);
    gfx::Ref<gfx::VertexShader> vs;
    gfx::Ref<gfx::PixelShader> ps;
    ASSERT_EQ(gl->CreateVertexShader(Compile(kScreen, "vs_3_0"), vs), gfx::Result::Ok);
    ASSERT_EQ(gl->CreatePixelShader(Compile(kSampleFirst, "ps_3_0"), ps), gfx::Result::Ok);
    gl->SetVertexShader(vs.Get());
    gl->SetPixelShader(ps.Get());
    gfx::Ref<gfx::Texture> target, green;
    ASSERT_EQ(gl->CreateTexture(16, 8, 1, gfx::Usage::RenderTarget, gfx::Format::A8R8G8B8, gfx::Pool::Default,
                                target),
              gfx::Result::Ok);
    ASSERT_EQ(gl->CreateTexture(4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, green),
              gfx::Result::Ok);
    gfx::Surface& level = *green->Level(0);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            std::memcpy(level.Bytes() + y * level.Pitch() + x * 4, "\x00\xFF\x00\xFF", 4);
    gl->SetRenderTarget(0, target->Level(0));
    gl->SetTexture(0, green.Get());
    gl->SetTexture(2, target.Get());
    DrawClipQuad(gl);
    EXPECT_EQ(gl.gl->Declined(), 0u);
    EXPECT_EQ(SurfacePixels(*target->Level(0))[20] & 0xFFFFFFu, 0x00FF00u);

    gl->SetTexture(0, target.Get());
    DrawClipQuad(gl);
    EXPECT_EQ(gl.gl->Declined(), 1u);
}
