// The queue around the rasteriser: occlusion counts, reads that wait for the
// draws before them, worker counts that never change a pixel, programs that are
// recorded but not drawn, and presents into the device's window.
#include "RasterTestSupport.h"
#include "platform/gfxcpu/CpuFactory.h"

#include "tests/support/doubles/ScriptedWindowSystem.h"

#include <algorithm>
#include <functional>
#include <random>
#include <thread>

namespace gfx
{
using rastertest::Canvas;
using rastertest::TlVertex;

namespace
{

// Opaque red; the checks below compare against it or against its low 24 bits.
constexpr uint32_t kQueueRed = 0xFFFF0000u;

// Reads a four-byte result with Flush and expects Result::Ok at once, returning the count.
uint32_t Count(Query& q)
{
    uint32_t pixels = 0;
    EXPECT_EQ(q.GetData(&pixels, 4, GetDataFlags::Flush), Result::Ok);
    return pixels;
}

// A busy scene: blended, textured, overlapping triangles all over the target.
void DrawScene(Canvas& c, uint32_t seed)
{
    // A fixed seed repeats the scene exactly, which lets two canvases be compared pixel for pixel.
    std::mt19937 random(seed);
    // Positions reach past the 256 x 128 target on every side, so triangles cross its edges; u and
    // v from -1 to 2 go past the texture, so addressing runs too.
    std::uniform_real_distribution<float> x(-20.0f, 276.0f), y(-20.0f, 148.0f), uv(-1.0f, 2.0f);
    // Alpha 0x80 in every texel makes the overlapping triangles blend, so the order in which they
    // are drawn shows in the pixels.
    Ref<Texture> t = c.MakeTexture(16, 16, 0,
                                   [](uint32_t u, uint32_t v, uint32_t l)
                                   { return 0x80000000u | (u * 16) << 16 | (v * 16) << 8 | (l * 40); });
    c->SetTexture(0, t.Get());
    c->SetSamplerState(0, SamplerState::MagFilter, uint32_t(TextureFilter::Linear));
    c->SetSamplerState(0, SamplerState::MinFilter, uint32_t(TextureFilter::Linear));
    c->SetSamplerState(0, SamplerState::MipFilter, uint32_t(TextureFilter::Linear));
    c->SetRenderState(RenderState::AlphaBlendEnable, 1);
    c->SetRenderState(RenderState::SrcBlend, uint32_t(Blend::SrcAlpha));
    c->SetRenderState(RenderState::DestBlend, uint32_t(Blend::InvSrcAlpha));
    c->SetRenderState(RenderState::ZEnable, 1);
    c.Clear(0xFF202020u);
    std::vector<TlVertex> v;
    // 300 vertices make 100 triangles; depth cycles through sevenths and the fourth field through
    // 1, 1/2 and 1/3.
    for (int i = 0; i < 300; ++i)
        v.push_back({x(random), y(random), float(i % 7) / 7, 1.0f / (1 + float(i % 3)),
                     0xFFFFFFFFu - uint32_t(i) * 0x010203u, uv(random), uv(random)});
    c.Draw(PrimitiveType::TriangleList, v);
}

} // namespace

TEST(RasterQueue, OcclusionQueriesCountThePixelsThatPassDepthAndStencil)
{
    Canvas c(64, 32);
    Ref<Query> q;
    ASSERT_EQ(c->CreateQuery(QueryType::Occlusion, &q), Result::Ok);
    c->SetRenderState(RenderState::ZEnable, 1);
    c->SetRenderState(RenderState::ZFunc, uint32_t(CompareFunc::Less));
    c.Clear(0);
    // Depth 0.5 over the left 32 columns; with ZFunc Less, later pixels at 0.75 fail there.
    c.Rect(0, 0, 32, 32, kQueueRed, 0.5f); // the left half, nearer than what follows
    q->Issue(IssueFlags::Begin);
    c.Rect(10, 5, 50, 25, kQueueRed, 0.75f); // 40 x 20, of which 22 x 20 are hidden
    q->Issue(IssueFlags::End);
    c.Rect(0, 0, 64, 32, kQueueRed, 0.1f); // after the end: not counted
    // Of columns 10 to 49, the 22 from 10 to 31 are hidden, leaving 18 columns by 20 rows, 360
    // pixels.
    EXPECT_EQ(Count(*q), 18u * 20u);

    // A scripted result still wins.
    c->Failures().QueueOcclusion({1, 7});
    q->Issue(IssueFlags::Begin);
    c.Rect(0, 0, 64, 32, kQueueRed, 0.0f);
    q->Issue(IssueFlags::End);
    uint32_t pixels = 0;
    // Without Flush the first read gives Result::False and the next gives 7, not the 2048 pixels a
    // full-target rectangle at depth 0 passes over the 0.1 left earlier.
    EXPECT_EQ(q->GetData(&pixels, 4, 0), Result::False);
    EXPECT_EQ(Count(*q), 7u);

    // Draws of several queries at once count for each.
    Ref<Query> inner;
    c->CreateQuery(QueryType::Occlusion, &inner);
    c.Clear(0);
    q->Issue(IssueFlags::Begin);
    c.Rect(0, 0, 8, 8, kQueueRed);
    inner->Issue(IssueFlags::Begin);
    c.Rect(8, 0, 12, 8, kQueueRed);
    inner->Issue(IssueFlags::End);
    q->Issue(IssueFlags::End);
    // q spans both rectangles: 8 x 8 = 64 plus 4 x 8 = 32 makes 96, while inner sees only the 32
    // of the second.
    EXPECT_EQ(Count(*q), 96u);
    EXPECT_EQ(Count(*inner), 32u);
}

TEST(RasterQueue, AnyWorkerCountGivesTheSameImage)
{
    // The third argument is the worker count, as RasterThreads reads back for four below.
    Canvas one(256, 128, 1);
    Canvas four(256, 128, 4);
    DrawScene(one, 7);
    DrawScene(four, 7);
    EXPECT_EQ(four->RasterThreads(), 4u);
    EXPECT_TRUE(one.Pixels() == four.Pixels());
    // Changing the count on a device already in use must not change the image either; the scene is
    // drawn again from the same seed, after a clear.
    four->SetRasterThreads(3);
    DrawScene(four, 7);
    EXPECT_TRUE(one.Pixels() == four.Pixels());
}

TEST(RasterQueue, WorkersStopAtFourACoreAndSixtyFour)
{
    Canvas many(16, 16, 100000);
    // hardware_concurrency may return 0, and the max with 1 keeps the expected cap at least 4;
    // 100000 requested lands on the smaller of 4 * cores and 64.
    const uint32_t cores = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(many->RasterThreads(), std::min(4 * cores, 64u));
}

TEST(RasterQueue, ReadsWaitForTheDrawsBeforeThem)
{
    PresentParameters params = gfxtest::Windowed(16, 16);
    // The lock below needs a lockable back buffer.
    params.flags = kLockableBackBuffer;
    Ref<Factory> f = raster::CreateFactory();
    Ref<Device> d;
    // A device straight from the factory rather than a Canvas, so each read is the device's own.
    ASSERT_EQ(f->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, params, d),
              Result::Ok);
    Ref<VertexDeclaration> decl;
    d->CreateVertexDeclaration(rastertest::kTlLayout, decl);
    d->SetVertexDeclaration(decl.Get());
    d->SetRenderState(RenderState::ZEnable, 0);
    auto draw = [&]
    {
        d->BeginScene();
        const TlVertex quad[4] = {{0, 0, 0, 1, kQueueRed, 0, 0},
                                  {16, 0, 0, 1, kQueueRed, 0, 0},
                                  {0, 16, 0, 1, kQueueRed, 0, 0},
                                  {16, 16, 0, 1, kQueueRed, 0, 0}};
        d->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(TlVertex));
        d->EndScene();
    };
    Ref<Surface> bb;
    d->GetBackBuffer(0, 0, bb);

    // Each kind of read follows a queued draw directly; a read that did not wait for it would see
    // the old contents.
    draw(); // a lock
    LockedRect locked;
    ASSERT_EQ(bb->LockRect(locked, nullptr, LockFlags::ReadOnly), Result::Ok);
    uint32_t pixel;
    // Row 5, byte offset 20, is pixel (5, 5) at four bytes a pixel.
    std::memcpy(&pixel, locked.bits + 5 * locked.pitch + 20, 4);
    EXPECT_EQ(pixel, kQueueRed);
    bb->UnlockRect();

    // Filling with 0 between checks keeps red left from the last check from passing the next one.
    d->ColorFill(bb.Get(), nullptr, 0);
    draw(); // a read-back
    Ref<Surface> copy;
    d->CreateOffscreenPlainSurface(16, 16, Format::X8R8G8B8, Pool::SystemMem, copy);
    ASSERT_EQ(d->GetRenderTargetData(bb.Get(), copy.Get()), Result::Ok);
    EXPECT_EQ(rastertest::ReadPixel(*copy, 3, 3), kQueueRed);

    d->ColorFill(bb.Get(), nullptr, 0);
    draw(); // a present
    ASSERT_EQ(d->Present(), Result::Ok);
    EXPECT_EQ(d->FrontBufferPixel(3, 3), kQueueRed);

    // A texture released while draws that sample it wait is not freed under them.
    Ref<Texture> t;
    d->CreateTexture(4, 4, 1, 0, Format::DXT1, Pool::Managed, t);
    d->SetTexture(0, t.Get());
    // This draw samples t, and t is unbound and released while the draw may still be queued, so
    // the draw must keep the texture alive until it runs.
    draw();
    d->SetTexture(0, nullptr);
    t.Reset();
    // Reading the back buffer waits for the draw; black shows it sampled the texture rather than
    // its freed memory.
    EXPECT_EQ(rastertest::ReadPixel(*bb, 3, 3), 0xFF000000u) << "a black DXT1 block modulated the red";
}

TEST(RasterQueue, WritesToATextureWaitForTheDrawsThatSampleIt)
{
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    Ref<Texture> t = c.MakeTexture(1, 1, 1, [](uint32_t, uint32_t, uint32_t) { return 0xFF112233u; });
    c->SetTexture(0, t.Get());
    c->SetTextureStageState(0, TextureStageState::ColorOp, uint32_t(TextureOp::SelectArg1));
    // The rectangle has no own texture coordinates, so it samples the single texel.
    c.Rect(0, 0, 4, 8, kQueueRed); // queued: samples the first texel value
    const uint32_t second = 0xFF445566u;
    // The texture's bytes change between the two draws; the first must sample before the write
    // lands, or its pixel would show the second value.
    std::memcpy(t->Level(0)->Bytes(), &second, 4);
    c.Rect(4, 0, 8, 8, kQueueRed);
    EXPECT_EQ(c.Pixel(1, 1), 0xFF112233u);
    EXPECT_EQ(c.Pixel(5, 1), second);
}

TEST(RasterQueue, DrawsWithShaderProgramsAreRecordedButNotDrawn)
{
    Canvas c(8, 8);
    Ref<PixelShader> ps;
    ASSERT_EQ(c->CreatePixelShader(gfxtest::Program(ShaderStage::Pixel, "ps_2_0"), ps), Result::Ok);
    c->SetPixelShader(ps.Get());
    c.Clear(0);
    c.Rect(0, 0, 8, 8, kQueueRed);
    // With the pixel shader bound the rectangle is recorded but not drawn, so the target keeps
    // what Clear(0) left, read back as 0xFF000000.
    EXPECT_EQ(c.Pixel(4, 4), 0xFF000000u);
    EXPECT_EQ(c->GetRecorder().Draws().size(), 1u);
    c->SetPixelShader(nullptr);
    // Unbinding the shader draws again on the fixed-function path.
    c.Rect(0, 0, 8, 8, kQueueRed);
    EXPECT_EQ(c.Pixel(4, 4), kQueueRed);
}

TEST(RasterQueue, PresentShowsTheBackBufferInTheDevicesWindow)
{
    os::ScriptedWindowSystem system;
    // The window procedure answers 0 to every message; the test needs only the window's shown
    // pixels.
    system.RegisterWindowClass(
        {"Canvas", 0, [](os::Window*, uint32_t, uintptr_t, intptr_t) -> intptr_t { return 0; }});
    os::WindowCreateInfo info;
    info.className = "Canvas";
    info.rect = {0, 0, 32, 16};
    std::unique_ptr<os::Window> window = system.CreateWindow(info);
    ASSERT_NE(window, nullptr);
    Canvas c(32, 16, 1, Format::X8R8G8B8, Format::D24S8, window.get());
    c.Clear(0xFF102030u);
    c.Rect(4, 2, 8, 6, kQueueRed);
    // The scene is ended before Present is called.
    c->EndScene();
    ASSERT_EQ(c->Present(), Result::Ok);
    auto* shown = system.GetLastWindow();
    ASSERT_EQ(shown->GetShowCount(), 1);
    ASSERT_EQ(shown->GetShownWidth(), 32);
    // Index 3 * 32 + 5 is pixel (5, 3), inside the red rectangle from (4, 2) to (8, 6); the top
    // byte is left out of the comparison.
    EXPECT_EQ(shown->GetShownPixels()[3 * 32 + 5] & 0xFFFFFF, kQueueRed & 0xFFFFFF);
    EXPECT_EQ(shown->GetShownPixels()[0] & 0xFFFFFF, 0x102030u);

    // A back buffer of 16 bits is shown as 32-bit words.
    Canvas small(8, 8, 1, Format::R5G6B5, Format::D24S8, window.get());
    small.Clear(0xFFFF0000u);
    small->EndScene();
    ASSERT_EQ(small->Present(), Result::Ok);
    EXPECT_EQ(shown->GetShownWidth(), 8);
    // Index 9 is pixel (1, 1) of the 8-wide image; red cleared into R5G6B5 must come back as full
    // red in 32-bit words.
    EXPECT_EQ(shown->GetShownPixels()[9] & 0xFFFFFF, 0xFF0000u);
}

TEST(RasterQueue, DrawsInTurnFromManyTexturesEachShowTheirOwn)
{
    // More textures than draws of one state keep resolved, taken in turn twice.
    constexpr uint32_t kTextures = 300;
    // One pixel per draw: 300 columns by 2 rows.
    Canvas c(kTextures, 2, 1, Format::A8R8G8B8);
    c->SetRenderState(RenderState::ZEnable, 0);
    c->SetTextureStageState(0, TextureStageState::ColorOp, uint32_t(TextureOp::SelectArg1));
    c->SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(TextureOp::SelectArg1));
    std::vector<Ref<Texture>> textures;
    for (uint32_t i = 0; i < kTextures; ++i)
        textures.push_back(
            c.MakeTexture(2, 2, 1, [i](uint32_t, uint32_t, uint32_t) { return 0xFF000000u | i; }));
    for (uint32_t row = 0; row < 2; ++row)
        for (uint32_t i = 0; i < kTextures; ++i)
        {
            // 7 and 300 share no factor, so (i * 7 + row) % 300 meets every texture once per row
            // in a scattered order: i = 43 on row 1 takes 302 % 300 = 2.
            c->SetTexture(0, textures[(i * 7 + row) % kTextures].Get());
            const float x = float(i), y = float(row);
            // A one-pixel quad; every texel of a texture holds its index, so any u and v give it.
            c.Draw(PrimitiveType::TriangleStrip, {{x, y, 0, 1, 0xFFFFFFFF, 0, 0},
                                                  {x + 1, y, 0, 1, 0xFFFFFFFF, 1, 0},
                                                  {x, y + 1, 0, 1, 0xFFFFFFFF, 0, 1},
                                                  {x + 1, y + 1, 0, 1, 0xFFFFFFFF, 1, 1}});
        }
    for (uint32_t row = 0; row < 2; ++row)
        for (uint32_t i = 0; i < kTextures; ++i)
            ASSERT_EQ(c.Pixel(i, row), 0xFF000000u | ((i * 7 + row) % kTextures)) << i << " " << row;
}

TEST(RasterQueue, StateChangesBetweenDrawsOfOneTextureTakeEffect)
{
    struct Case
    {
        const char* name;
        std::function<void(Canvas&)> change;
        float right;     // texture coordinate u at the second quad's right edge
        uint32_t second; // the second quad's pixel
    };
    // Each case changes one kind of state between two draws of the same texture, and the second
    // draw's pixel must show the change.
    const Case cases[] = {
        {"render state", [](Canvas& c) { c->SetRenderState(RenderState::TextureFactor, 0xFF00FF00u); }, 0.5f,
         0xFF00FF00u},
        {"stage state",
         [](Canvas& c) { c->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture); },
         0.5f, 0xFF123456u},
        {"sampler state",
         [](Canvas& c)
         {
             c->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
             // With u running from 0.5 to 3.0 across x 2 to 4, the pixel centre at 3.5 samples u =
             // 0.5 + 1.5 / 2 * 2.5 = 2.375, past the edge, where Border addressing gives the
             // border colour.
             c->SetSamplerState(0, SamplerState::BorderColor, 0xFF0000FFu);
         },
         3.0f, 0xFF0000FFu},
        {"viewport",
         [](Canvas& c) {
             // The viewport shrinks to the first two columns, so the second quad falls outside it
             // and pixel (3, 0) keeps the clear colour.
             c->SetViewport({0, 0, 2, 1, 0.0f, 1.0f});
         },
         0.5f, 0xFF202020u},
        {"changed and changed back",
         [](Canvas& c)
         {
             c->SetRenderState(RenderState::TextureFactor, 0xFF00FF00u);
             // Set to green and back to red: the second draw must show red, as though nothing
             // changed.
             c->SetRenderState(RenderState::TextureFactor, 0xFFFF0000u);
         },
         0.5f, 0xFFFF0000u},
    };
    for (const Case& k : cases)
    {
        Canvas c(4, 1, 1, Format::A8R8G8B8);
        c.Clear(0xFF202020u);
        c->SetRenderState(RenderState::ZEnable, 0);
        c->SetRenderState(RenderState::TextureFactor, 0xFFFF0000u);
        c->SetTextureStageState(0, TextureStageState::ColorOp, uint32_t(TextureOp::SelectArg1));
        c->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::TFactor);
        c->SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(TextureOp::SelectArg1));
        c->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::TFactor);
        c->SetSamplerState(0, SamplerState::AddressU, uint32_t(TextureAddress::Border));
        c->SetSamplerState(0, SamplerState::AddressV, uint32_t(TextureAddress::Border));
        Ref<Texture> t = c.MakeTexture(2, 2, 1, [](uint32_t, uint32_t, uint32_t) { return 0xFF123456u; });
        c->SetTexture(0, t.Get());
        // The first draw takes TFactor red across columns 0 and 1.
        c.Rect(0, 0, 2, 1, 0xFFFFFFFFu);
        k.change(c);
        c->SetTexture(0, nullptr); // bindings alone change between the draws as well
        c->SetTexture(0, t.Get());
        c.Draw(PrimitiveType::TriangleStrip, {{2, 0, 0, 1, 0xFFFFFFFF, 0.5f, 0.5f},
                                              {4, 0, 0, 1, 0xFFFFFFFF, k.right, 0.5f},
                                              {2, 1, 0, 1, 0xFFFFFFFF, 0.5f, 0.5f},
                                              {4, 1, 0, 1, 0xFFFFFFFF, k.right, 0.5f}});
        // The first pixel stays red: the change must not reach back to the draw queued before it.
        EXPECT_EQ(c.Pixel(1, 0), 0xFFFF0000u) << k.name;
        EXPECT_EQ(c.Pixel(3, 0), k.second) << k.name;
    }
}

TEST(RasterQueue, ATextureMovedToAnotherStageIsResolvedAfresh)
{
    // The same texture on stage 0 and then on stage 1 alone: the second draw
    // must look as it does in a device that never drew the first.
    auto prepare = [](Canvas& c)
    {
        c.Clear(0xFF202020u);
        c->SetRenderState(RenderState::ZEnable, 0);
        for (uint32_t stage = 0; stage < 2; ++stage)
        {
            c->SetTextureStageState(stage, TextureStageState::ColorOp, uint32_t(TextureOp::Modulate));
            c->SetTextureStageState(stage, TextureStageState::ColorArg1, TextureArg::Texture);
            c->SetTextureStageState(stage, TextureStageState::ColorArg2, TextureArg::Current);
        }
    };
    auto quad = [](Canvas& c, float x)
    {
        c.Draw(PrimitiveType::TriangleStrip, {{x, 0, 0, 1, 0xFFFFFFFF, 0.5f, 0.5f},
                                              {x + 1, 0, 0, 1, 0xFFFFFFFF, 0.5f, 0.5f},
                                              {x, 1, 0, 1, 0xFFFFFFFF, 0.5f, 0.5f},
                                              {x + 1, 1, 0, 1, 0xFFFFFFFF, 0.5f, 0.5f}});
    };
    auto texel = [](uint32_t, uint32_t, uint32_t) { return 0xFF4080C0u; };
    Canvas both(2, 1, 1, Format::A8R8G8B8), alone(2, 1, 1, Format::A8R8G8B8);
    // Each canvas gets its own texture with the same texels, so the pictures can be compared.
    Ref<Texture> t = both.MakeTexture(2, 2, 1, texel), u = alone.MakeTexture(2, 2, 1, texel);
    prepare(both);
    both->SetTexture(0, t.Get());
    quad(both, 0);
    // Stage 0 is left without a texture, so only stage 1 samples t in the second draw.
    both->SetTexture(0, nullptr);
    both->SetTexture(1, t.Get());
    quad(both, 1);
    prepare(alone);
    alone->SetTexture(1, u.Get());
    quad(alone, 1);
    // The pixel must equal the one a device that never bound t to stage 0 draws, so nothing stage
    // 0 resolved for t may carry over to stage 1.
    EXPECT_EQ(both.Pixel(1, 0), alone.Pixel(1, 0));
}

} // namespace gfx
