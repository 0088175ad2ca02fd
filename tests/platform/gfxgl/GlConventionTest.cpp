/*
 * Draws the same scenes on the GL backend and on the CPU rasteriser and expects the same pixels,
 * over culling, blending, depth, stencil, texture formats and address modes, cube and volume
 * textures, scissors, StretchRect, depth bias and filters. Each Case pairs a name with a drawing
 * function; builders such as Overlap, Sampled and Stretched turn parameters into cases, and
 * ExpectSameOnBoth runs each on both backends. Where both could agree by ignoring a state, a CPU
 * canvas is also checked pixel by pixel. The GL-only tests count what GL did: occlusion samples,
 * event fences, blits and draws, and a golden image for anisotropy.
 */
#include "GlTestSupport.h"

#include <cstring>

using namespace gltest;
using gfx::RenderState;

namespace
{

// A named drawing; the name labels any difference the comparison finds.
struct Case
{
    const char* name;
    std::function<void(Canvas&)> draw;
};

// Each case is compared on its own, under its own name.
void ExpectEveryCase(const std::vector<Case>& cases)
{
    for (const Case& k : cases)
        ExpectSameOnBoth(k.draw, k.name);
}

void Set(Canvas& c, RenderState s, uint32_t v)
{
    c->SetRenderState(s, v);
}

// One triangle wound each way: clockwise on screen on the left, counter-clockwise on the right.
void TwoWindings(Canvas& c)
{
    // The left, red triangle runs right then down-left, clockwise on screen; the right, green one
    // runs down then up-right, counter-clockwise; both at depth 0.5.
    c.Draw(gfx::PrimitiveType::TriangleList, 2,
           {{2, 2, 0.5f, 1, 0xFFFF0000u, 0, 0},
            {30, 2, 0.5f, 1, 0xFFFF0000u, 0, 0},
            {2, 30, 0.5f, 1, 0xFFFF0000u, 0, 0},
            {34, 2, 0.5f, 1, 0xFF00FF00u, 0, 0},
            {34, 30, 0.5f, 1, 0xFF00FF00u, 0, 0},
            {62, 2, 0.5f, 1, 0xFF00FF00u, 0, 0}});
}

// Two overlapping rectangles, the second through the states the case set.
Case Overlap(const char* name, std::function<void(Canvas&)> states)
{
    // The first rectangle, alpha 0x80, is drawn before the states and only the second, alpha 0x60,
    // goes through them; its quarter-pixel offsets keep its edges off whole and half pixel
    // positions, so no pixel centre lies on an edge.
    return {name, [states](Canvas& c)
            {
                c.Rect(4, 4, 40, 24, 0x80C08040u, 0.5f);
                states(c);
                c.Rect(20.25f, 10.25f, 60.25f, 30.25f, 0x6040A0E0u, 0.5f);
            }};
}

// BlendFactor is set for every case but only the BlendFactor and InvBlendFactor factors read it.
Case Blend(const char* name, gfx::Blend src, gfx::Blend dest, gfx::BlendOp op = gfx::BlendOp::Add)
{
    return Overlap(name,
                   [=](Canvas& c)
                   {
                       Set(c, RenderState::AlphaBlendEnable, 1);
                       Set(c, RenderState::SrcBlend, uint32_t(src));
                       Set(c, RenderState::DestBlend, uint32_t(dest));
                       Set(c, RenderState::BlendOp, uint32_t(op));
                       Set(c, RenderState::BlendFactor, 0x80402010u);
                   });
}

// The grey rectangle at depth 0.5 lays down depth first; the second, at depth z, then meets the
// compare function over their overlap.
Case Depth(const char* name, gfx::CompareFunc func, float z)
{
    return {name, [=](Canvas& c)
            {
                Set(c, RenderState::ZEnable, 1);
                c.Rect(4, 4, 40, 24, 0xFF808080u, 0.5f);
                Set(c, RenderState::ZFunc, uint32_t(func));
                c.Rect(20.25f, 10.25f, 60.25f, 30.25f, 0xFF2060C0u, z);
            }};
}

// A texture over the canvas with coordinates from -1 to 2.
Case Sampled(const char* name, gfx::Format format, std::function<void(Canvas&)> states)
{
    // Point filters make each pixel show one whole texel; coordinates from -1 to 2 put three
    // texture widths across the canvas, the middle one inside 0..1 and the outer ones reached only
    // through the address mode.
    return {name, [=](Canvas& c)
            {
                gfx::Ref<gfx::Texture> t = Checker(c, 8, format);
                c->SetTexture(0, t.Get());
                c->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::TextureFilter::Point));
                c->SetSamplerState(0, gfx::SamplerState::MinFilter, uint32_t(gfx::TextureFilter::Point));
                // The case's states run after the point filters, so they may replace them.
                states(c);
                const float l = 0.25f, r = 64.25f, t0 = 0.25f, b = 32.25f;
                c.Draw(gfx::PrimitiveType::TriangleStrip, 2,
                       {{l, t0, 0.5f, 1, 0xFFFFFFFFu, -1, -1},
                        {r, t0, 0.5f, 1, 0xFFFFFFFFu, 2, -1},
                        {l, b, 0.5f, 1, 0xFFFFFFFFu, -1, 2},
                        {r, b, 0.5f, 1, 0xFFFFFFFFu, 2, 2}});
                c->SetTexture(0, nullptr);
            }};
}

// An 8x8 texture of 4x4 blocks, each two 5:6:5 end colours and its indices,
// drawn one to one at the top left.
Case Blocks(const char* name, gfx::Format format)
{
    return {name, [=](Canvas& c)
            {
                gfx::Ref<gfx::Texture> t;
                ASSERT_EQ(c->CreateTexture(8, 8, 1, 0, format, gfx::Pool::Managed, t), gfx::Result::Ok);
                gfx::Surface& level = *t->Level(0);
                uint8_t* bytes = level.Bytes();
                // DXT1 blocks are 8 bytes of colour; DXT3 and DXT5 put 8 bytes of alpha in front,
                // so the colour half always starts 8 bytes before the block's end.
                const size_t blockBytes = format == gfx::Format::DXT1 ? 8 : 16;
                // An 8x8 level holds 2x2 = 4 blocks.
                for (size_t b = 0; b < level.ByteSize() / blockBytes; ++b)
                {
                    uint8_t* block = bytes + b * blockBytes;
                    std::memset(block, int(0x37 * (b + 1)), blockBytes); // alpha block of DXT3 and DXT5
                    uint8_t* colour = block + blockBytes - 8;
                    // The end colours change with the block: 0xF800 >> b moves red's bits down and
                    // 0x07E0 | b adds a low blue bit to green; the first end stays above the
                    // second for b up to 3 (0x1F00 > 0x07E3), which in DXT1 selects four colours
                    // rather than three and transparency.
                    const uint16_t ends[2] = {uint16_t(0xF800 >> b), uint16_t(0x07E0 | b)};
                    std::memcpy(colour, ends, 4);
                    // The index word changes per block by xoring b into each of its bytes.
                    const uint32_t indices = 0x1B1BE4E4u ^ uint32_t(b * 0x01010101u);
                    std::memcpy(colour + 4, &indices, 4);
                }
                c->SetTexture(0, t.Get());
                c->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::TextureFilter::Point));
                c->SetSamplerState(0, gfx::SamplerState::MinFilter, uint32_t(gfx::TextureFilter::Point));
                // AlphaOp SelectArg1 takes alpha from the texture, so the decoded alpha of DXT3
                // and DXT5 reaches the pixels.
                c->SetTextureStageState(0, gfx::TextureStageState::AlphaOp,
                                        uint32_t(gfx::TextureOp::SelectArg1));
                // The 8x8 rectangle at the top left shows the 8x8 texture one texel a pixel.
                c.Rect(0, 0, 8, 8, 0xFFFFFFFFu);
                c->SetTexture(0, nullptr);
            }};
}

// The same mode on U and V; the border colour matters only to Border.
std::function<void(Canvas&)> Address(gfx::TextureAddress mode)
{
    return [mode](Canvas& c)
    {
        c->SetSamplerState(0, gfx::SamplerState::AddressU, uint32_t(mode));
        c->SetSamplerState(0, gfx::SamplerState::AddressV, uint32_t(mode));
        c->SetSamplerState(0, gfx::SamplerState::BorderColor, 0xFF10E020u);
    };
}

void NoStates(Canvas&) {}

} // namespace

// D3D's clockwise front faces: each cull mode removes the triangle GL must remove.
TEST(GlConvention, CullModes)
{
    // The raw values 2 and 3 are the clockwise and counter-clockwise cull modes the case names
    // give; each lambda sets the mode and draws through the comma operator.
    ExpectEveryCase(
        {{"none", TwoWindings},
         {"clockwise", [](Canvas& c) { Set(c, RenderState::CullMode, 2), TwoWindings(c); }},
         {"counter-clockwise", [](Canvas& c) { Set(c, RenderState::CullMode, 3), TwoWindings(c); }}});
}

TEST(GlConvention, BlendFactorsAndOperations)
{
    using B = gfx::Blend;
    // Each Blend case puts the second rectangle over the half-transparent first through the given
    // factors and operation; the last case leaves blending alone and masks writes with 0x9, red
    // (1) and alpha (8).
    ExpectEveryCase(
        {Blend("src alpha", B::SrcAlpha, B::InvSrcAlpha), Blend("additive", B::One, B::One),
         Blend("colours", B::SrcColor, B::InvSrcColor), Blend("modulate", B::DestColor, B::Zero),
         Blend("both src alpha", B::BothSrcAlpha, B::Zero),
         Blend("blend factor", B::BlendFactor, B::InvBlendFactor),
         Blend("subtract", B::One, B::One, gfx::BlendOp::Subtract),
         Blend("reverse subtract", B::One, B::One, gfx::BlendOp::RevSubtract),
         Blend("min", B::One, B::One, gfx::BlendOp::Min), Blend("max", B::One, B::One, gfx::BlendOp::Max),
         Overlap("red and alpha only", [](Canvas& c) { Set(c, RenderState::ColorWriteEnable, 0x9); })});
}

// Depth runs 0..1 from the viewport on, whatever the context's clip space.
TEST(GlConvention, DepthTestsAndRange)
{
    using F = gfx::CompareFunc;
    // Worked: the grey rectangle sits at 0.5, so Less shows the blue overlap at 0.25 and hides it
    // at 0.75, Greater shows it at 0.75, Equal passes only at the same 0.5, Never hides it and
    // Always shows it though farther.
    ExpectEveryCase({Depth("less, nearer", F::Less, 0.25f), Depth("less, farther", F::Less, 0.75f),
                     Depth("greater", F::Greater, 0.75f), Depth("equal", F::Equal, 0.5f),
                     Depth("never", F::Never, 0.25f), Depth("always", F::Always, 0.75f)});
}

TEST(GlConvention, StencilWritesAndTests)
{
    // The first rectangle writes 5 wherever it is drawn; the second, with the reference still 5
    // under Equal, shows only where it overlaps the first.
    ExpectEveryCase({{"replace then equal",
                      [](Canvas& c)
                      {
                          Set(c, RenderState::StencilEnable, 1);
                          Set(c, RenderState::StencilFunc, uint32_t(gfx::CompareFunc::Always));
                          Set(c, RenderState::StencilPass, uint32_t(gfx::StencilOp::Replace));
                          Set(c, RenderState::StencilRef, 5);
                          c.Rect(4, 4, 40, 24, 0xFF404040u);
                          Set(c, RenderState::StencilFunc, uint32_t(gfx::CompareFunc::Equal));
                          Set(c, RenderState::StencilPass, uint32_t(gfx::StencilOp::Keep));
                          c.Rect(20.25f, 10.25f, 60.25f, 30.25f, 0xFFE0A020u);
                      }},
                     {"increment twice, test greater", [](Canvas& c)
                      {
                          // Each IncrSat rectangle adds one, so their overlap (x 10 to 30, y 8 to
                          // 24) holds one more than the rest; Less passes where the reference 1 is
                          // below the stored value, which from a zero stencil is only that
                          // overlap.
                          Set(c, RenderState::StencilEnable, 1);
                          Set(c, RenderState::StencilFunc, uint32_t(gfx::CompareFunc::Always));
                          Set(c, RenderState::StencilPass, uint32_t(gfx::StencilOp::IncrSat));
                          c.Rect(4, 4, 40, 24, 0xFF404040u);
                          c.Rect(10, 8, 30, 30, 0xFF606060u);
                          Set(c, RenderState::StencilFunc, uint32_t(gfx::CompareFunc::Less));
                          Set(c, RenderState::StencilRef, 1);
                          c.Rect(0, 0, 64, 32, 0xFF20E0E0u);
                      }}});
}

// Rows top first in memory, and each format read as the CPU reads it.
TEST(GlConvention, TextureFormatsAndAddressModes)
{
    using gfx::Format;
    using A = gfx::TextureAddress;
    // Eight plain formats without extra states, then each address mode on A8R8G8B8, then three
    // block formats.
    ExpectEveryCase(
        {Sampled("A8R8G8B8", Format::A8R8G8B8, NoStates), Sampled("X8R8G8B8", Format::X8R8G8B8, NoStates),
         Sampled("R5G6B5", Format::R5G6B5, NoStates), Sampled("A1R5G5B5", Format::A1R5G5B5, NoStates),
         Sampled("A4R4G4B4", Format::A4R4G4B4, NoStates), Sampled("L8", Format::L8, NoStates),
         Sampled("A8", Format::A8, NoStates), Sampled("A8L8", Format::A8L8, NoStates),
         Sampled("wrap", Format::A8R8G8B8, Address(A::Wrap)),
         Sampled("mirror", Format::A8R8G8B8, Address(A::Mirror)),
         Sampled("clamp", Format::A8R8G8B8, Address(A::Clamp)),
         Sampled("border", Format::A8R8G8B8, Address(A::Border)),
         Sampled("mirror once", Format::A8R8G8B8, Address(A::MirrorOnce)), Blocks("DXT1", Format::DXT1),
         Blocks("DXT3", Format::DXT3), Blocks("DXT5", Format::DXT5)});
}

// Occlusion queries count what GL drew.
TEST(GlConvention, OcclusionQueriesCountSamples)
{
    // Rect(4, 4, 14, 9) covers 10 x 5 = 50 pixels; Drawn() shows GL drew it in one draw.
    Canvas gl(Backend::Gl);
    gfx::Ref<gfx::Query> query;
    ASSERT_EQ(gl->CreateQuery(gfx::QueryType::Occlusion, &query), gfx::Result::Ok);
    query->Issue(gfx::IssueFlags::Begin);
    gl.Rect(4, 4, 14, 9, 0xFFFFFFFFu);
    query->Issue(gfx::IssueFlags::End);
    uint32_t pixels = 0;
    ASSERT_EQ(query->GetData(&pixels, 4, gfx::GetDataFlags::Flush), gfx::Result::Ok);
    EXPECT_EQ(pixels, 50u);
    EXPECT_EQ(gl.gl->Drawn(), 1u);

    // Overlapping queries over more draws than the backend keeps waiting.
    gfx::Ref<gfx::Query> outer;
    ASSERT_EQ(gl->CreateQuery(gfx::QueryType::Occlusion, &outer), gfx::Result::Ok);
    // The outer query begins first and ends after the inner one, so both are open together.
    outer->Issue(gfx::IssueFlags::Begin);
    query->Issue(gfx::IssueFlags::Begin);
    // 300 draws of a 2x2 square: 1200 samples, counted by both queries.
    for (int i = 0; i < 300; ++i)
        gl.Rect(0, 0, 2, 2, 0xFFFFFFFFu);
    query->Issue(gfx::IssueFlags::End);
    // This 3x3 square, 9 pixels, falls only inside the outer query: 1200 + 9 = 1209.
    gl.Rect(0, 0, 3, 3, 0xFFFFFFFFu);
    outer->Issue(gfx::IssueFlags::End);
    ASSERT_EQ(query->GetData(&pixels, 4, gfx::GetDataFlags::Flush), gfx::Result::Ok);
    EXPECT_EQ(pixels, 1200u);
    ASSERT_EQ(outer->GetData(&pixels, 4, gfx::GetDataFlags::Flush), gfx::Result::Ok);
    EXPECT_EQ(pixels, 1209u);
}

// An event is signalled once GL has done the draws before it; a flushing poll gets there.
TEST(GlConvention, EventQueriesWaitForTheirFence)
{
    // A 512x512 canvas with 20 full-screen rectangles a round gives GL enough work that the event
    // need not be signalled at once.
    Canvas gl(Backend::Gl, 512, 512);
    gfx::Ref<gfx::Query> event, forgotten;
    ASSERT_EQ(gl->CreateQuery(gfx::QueryType::Event, &event), gfx::Result::Ok);
    ASSERT_EQ(gl->CreateQuery(gfx::QueryType::Event, &forgotten), gfx::Result::Ok);
    // Two rounds check that an event issued again after being signalled waits for its new fence.
    for (int round = 0; round < 2; ++round)
    {
        for (int i = 0; i < 20; ++i)
            gl.Rect(0, 0, 512, 512, 0xFF000000u | uint32_t(i * 0x010203));
        ASSERT_EQ(event->Issue(gfx::IssueFlags::End), gfx::Result::Ok);
        // forgotten is issued each round but never polled.
        forgotten->Issue(gfx::IssueFlags::End);
        uint32_t done = 0;
        int polls = 0;
        gfx::Result r = gfx::Result::False;
        // Polls until GetData stops returning False, giving up after a million polls so a fence
        // that never signals fails instead of hanging.
        while (r == gfx::Result::False && ++polls < 1000000)
            r = event->GetData(&done, 4, gfx::GetDataFlags::Flush);
        EXPECT_EQ(r, gfx::Result::Ok) << "round " << round;
        EXPECT_EQ(done, 1u);
        // Flags 0: a poll without flushing still reports the signalled state.
        EXPECT_EQ(event->GetData(&done, 4, 0), gfx::Result::Ok) << "stays signalled";
    }
    forgotten.Reset(); // its fence goes with it
    // The canvas shows the last of the 20 rectangles, i = 19.
    EXPECT_EQ(gl.Pixel(5, 5), 0xFF000000u | uint32_t(19 * 0x010203));
}

namespace
{

// Screen position, 1/w, colour and three coordinates: what cube and volume textures read.
struct DirectionVertex
{
    // 32 bytes: position at 0, packed colour at 16 and three coordinates at 20, as in
    // kDirectionLayout.
    float x, y, z, rhw;
    uint32_t colour;
    float u, v, w;
};

const gfx::VertexElement kDirectionLayout[] = {
    {0, 0, uint8_t(gfx::DeclType::Float4), 0, uint8_t(gfx::DeclUsage::PositionT), 0},
    {0, 16, uint8_t(gfx::DeclType::Color), 0, uint8_t(gfx::DeclUsage::Color), 0},
    {0, 20, uint8_t(gfx::DeclType::Float3), 0, uint8_t(gfx::DeclUsage::TexCoord), 0},
    gfx::kDeclEnd,
};

// A rectangle whose coordinates sweep from `from` to `to` across it.
void Sweep(Canvas& c, const float from[3], const float to[3])
{
    // Each call builds and sets its own declaration; point filters make each pixel show one texel.
    gfx::Ref<gfx::VertexDeclaration> layout;
    c->CreateVertexDeclaration(kDirectionLayout, layout);
    c->SetVertexDeclaration(layout.Get());
    c->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::TextureFilter::Point));
    c->SetSamplerState(0, gfx::SamplerState::MinFilter, uint32_t(gfx::TextureFilter::Point));
    // u runs from from[0] to to[0] left to right; v and w run from their from values at the top to
    // their to values at the bottom.
    const DirectionVertex v[] = {{0.25f, 0.25f, 0.5f, 1, 0xFFFFFFFFu, from[0], from[1], from[2]},
                                 {64.25f, 0.25f, 0.5f, 1, 0xFFFFFFFFu, to[0], from[1], from[2]},
                                 {0.25f, 32.25f, 0.5f, 1, 0xFFFFFFFFu, from[0], to[1], to[2]},
                                 {64.25f, 32.25f, 0.5f, 1, 0xFFFFFFFFu, to[0], to[1], to[2]}};
    EXPECT_EQ(c->DrawPrimitiveUP(gfx::PrimitiveType::TriangleStrip, 2, v, sizeof v[0]), gfx::Result::Ok);
}

} // namespace

// Cube faces chosen by the major axis, and volume slices by w.
TEST(GlConvention, CubeAndVolumeTextures)
{
    ExpectEveryCase(
        {{"cube",
          [](Canvas& c)
          {
              // A 4x4 cube with one level; each face's index sets red and blue, and green is 0 in
              // the top two rows and 120 in the bottom two.
              gfx::Ref<gfx::CubeTexture> cube;
              ASSERT_EQ(c->CreateCubeTexture(4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, cube),
                        gfx::Result::Ok);
              for (uint32_t face = 0; face < 6; ++face)
              {
                  gfx::Surface& level = *cube->Level(gfx::CubeFace(face), 0);
                  uint8_t* bytes = level.Bytes();
                  for (uint32_t i = 0; i < 16; ++i)
                  {
                      const uint32_t v =
                          0xFF000000u | (face * 40) << 16 | (i / 8 * 120) << 8 | (255 - face * 40);
                      std::memcpy(bytes + (i / 4) * level.Pitch() + (i % 4) * 4, &v, 4);
                  }
              }
              c->SetTexture(0, cube.Get());
              // At the top left the direction points along -x, at the top right along +x and half
              // way along -y, so the face changes across the rectangle.
              const float from[3] = {-1.0f, -0.7f, 0.6f}, to[3] = {1.0f, 0.8f, -0.5f};
              Sweep(c, from, to);
              c->SetTexture(0, nullptr);
          }},
         {"volume", [](Canvas& c)
          {
              gfx::Ref<gfx::VolumeTexture> volume;
              ASSERT_EQ(
                  c->CreateVolumeTexture(4, 4, 4, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, volume),
                  gfx::Result::Ok);
              gfx::LockedBox box;
              // The volume is filled through LockBox, using the box's own row and slice pitches.
              ASSERT_EQ(volume->LockBox(0, box, nullptr, 0), gfx::Result::Ok);
              for (uint32_t i = 0; i < 64; ++i)
              {
                  // Texel i: its slice i / 16 sets red (60 a slice), its place in the slice i % 16
                  // sets green (15 a step), and blue stays 0x40.
                  const uint32_t v = 0xFF000000u | (i / 16 * 60) << 16 | (i % 16 * 15) << 8 | 0x40;
                  std::memcpy(box.bits + (i / 16) * uint32_t(box.slicePitch) +
                                  (i / 4 % 4) * uint32_t(box.rowPitch) + (i % 4) * 4,
                              &v, 4);
              }
              volume->UnlockBox(0);
              c->SetTexture(0, volume.Get());
              // Texel borders fall between pixel centres.
              const float from[3] = {0.03f, 0.07f, 0.12f}, to[3] = {0.93f, 0.97f, 0.92f};
              Sweep(c, from, to);
              c->SetTexture(0, nullptr);
          }}});
}

namespace
{

// A rectangle over the whole canvas through the scissor rectangle, tested or not.
Case Scissored(const char* name, gfx::Rect rect, bool enabled, gfx::Viewport viewport = {0, 0, 64, 32, 0, 1})
{
    // The viewport first, then the scissor rectangle and whether it is tested; the rectangle
    // covers the whole 64x32 canvas.
    return {name, [=](Canvas& c)
            {
                c->SetViewport(viewport);
                c->SetScissorRect(&rect);
                Set(c, RenderState::ScissorTestEnable, enabled ? 1 : 0);
                c.Rect(0, 0, 64, 32, 0xFF40C080u);
            }};
}

} // namespace

TEST(GlConvention, ScissorRectangles)
{
    // Beyond the plain inside case: a rectangle off the target, one with left and right and top
    // and bottom swapped, one reaching above the top, and one that only partly meets a smaller
    // viewport at (8, 8).
    const std::vector<Case> cases = {
        Scissored("inside", {10, 6, 40, 20}, true),
        Scissored("set but not tested", {10, 6, 40, 20}, false),
        Scissored("off the target", {70, 40, 90, 50}, true),
        Scissored("turned inside out", {40, 20, 10, 6}, true),
        Scissored("partly outside", {50, -5, 80, 10}, true),
        Scissored("beside a smaller viewport", {0, 0, 20, 20}, true, {8, 8, 32, 16, 0, 1}),
    };
    ExpectEveryCase(cases);
    // Both could ignore it alike: the CPU's picture says what is drawn.
    Canvas cpu(Backend::Cpu);
    // Worked on the CPU: the scissor {10, 6, 40, 20} keeps (10, 6) and (39, 19) and drops (9, 6),
    // (40, 19) and (39, 20), so left and top are inside and right and bottom outside.
    cases[0].draw(cpu);
    EXPECT_EQ(cpu.Pixel(10, 6), 0xFF40C080u);
    EXPECT_EQ(cpu.Pixel(39, 19), 0xFF40C080u);
    EXPECT_EQ(cpu.Pixel(9, 6), 0xFF000000u);
    EXPECT_EQ(cpu.Pixel(40, 19), 0xFF000000u);
    EXPECT_EQ(cpu.Pixel(39, 20), 0xFF000000u);
}

namespace
{

// Squares of four colours at the top left, copied to a render target of
// `format` and back over the whole back buffer.
Case Stretched(const char* name, gfx::Rect from, gfx::Rect to, gfx::TextureFilter filter,
               gfx::Format format = gfx::Format::X8R8G8B8)
{
    // A 16x8 block of four 8x4 squares at the top left and a brown rectangle from (16, 8) to the
    // corner are copied by StretchRect from `from` in the back buffer to `to` in a render target
    // first filled dark grey; the whole target is then copied back over the back buffer, so the
    // final picture is the target's.
    return {name, [=](Canvas& c)
            {
                c.Rect(0, 0, 8, 4, 0xFFFF0000u);
                c.Rect(8, 0, 16, 4, 0xFF00FF00u);
                c.Rect(0, 4, 8, 8, 0xFF0000FFu);
                c.Rect(8, 4, 16, 8, 0xFFFFFFFFu);
                c.Rect(16, 8, 64, 32, 0xFF804020u);
                gfx::Ref<gfx::Surface> target;
                ASSERT_EQ(c->CreateRenderTarget(64, 32, format, gfx::MultisampleType::None, 0, false, target),
                          gfx::Result::Ok);
                c->ColorFill(target.Get(), nullptr, 0xFF202020u);
                gfx::Surface& bb = c.BackBuffer();
                // ASSERT_EQ inside the lambda returns from the lambda on failure.
                ASSERT_EQ(c->StretchRect(&bb, &from, target.Get(), &to, filter), gfx::Result::Ok);
                ASSERT_EQ(c->StretchRect(target.Get(), nullptr, &bb, nullptr, gfx::TextureFilter::None),
                          gfx::Result::Ok);
            }};
}

} // namespace

// Copies between surfaces GL drew are framebuffer blits; they agree with the CPU's copies.
TEST(GlConvention, StretchRectBlits)
{
    using F = gfx::TextureFilter;
    // Point stretch enlarges 16x8 four times on each axis; shrink reduces 64x32 to a quarter on
    // each axis; the last two go through a 5:6:5 target and through one with alpha.
    ExpectEveryCase({
        Stretched("same size", {0, 0, 32, 16}, {8, 8, 40, 24}, F::None),
        Stretched("point stretch", {0, 0, 16, 8}, {0, 0, 64, 32}, F::Point),
        Stretched("shrink", {0, 0, 64, 32}, {0, 0, 16, 8}, F::Point),
        Stretched("into 5:6:5", {0, 0, 32, 16}, {0, 0, 32, 16}, F::None, gfx::Format::R5G6B5),
        // The back buffer's unused alpha must become opaque: the CPU copies it.
        Stretched("into alpha", {0, 0, 32, 16}, {0, 0, 32, 16}, F::None, gfx::Format::A8R8G8B8),
    });
    // Linear filtering of a smaller source rectangle stays on the CPU; of the whole surface, GL agrees.
    ExpectSameOnBoth(Stretched("linear stretch", {0, 0, 16, 8}, {0, 0, 64, 32}, F::Linear).draw, "linear");
    ExpectSameOnBoth(Stretched("linear shrink", {0, 0, 64, 32}, {0, 0, 32, 16}, F::Linear).draw, "shrink");

    Canvas gl(Backend::Gl);
    // Both StretchRects of this case count as GL blits.
    Stretched("counted", {0, 0, 16, 8}, {0, 0, 64, 32}, F::Point).draw(gl);
    EXPECT_EQ(gl.gl->Blits(), 2u);
    // The back buffer GL drew comes to system memory without a trip through its bytes.
    gfx::Ref<gfx::Surface> copy;
    // A system-memory copy of the back buffer; GetRenderTargetData adds the third blit.
    ASSERT_EQ(gl->CreateOffscreenPlainSurface(64, 32, gfx::Format::X8R8G8B8, gfx::Pool::SystemMem, copy),
              gfx::Result::Ok);
    gl.Rect(0, 0, 4, 4, 0xFF00FFFFu);
    ASSERT_EQ(gl->GetRenderTargetData(&gl.BackBuffer(), copy.Get()), gfx::Result::Ok);
    EXPECT_EQ(gl.gl->Blits(), 3u);
    // Pixel 0 is the cyan 4x4 square drawn just before.
    EXPECT_EQ(SurfacePixels(*copy)[0], 0xFF00FFFFu);
    // Worked: index 63 + 31 * 64 is pixel (63, 31); the fourfold point stretch maps it back to
    // source pixel (15, 7), inside the white square, so it reads white.
    EXPECT_EQ(SurfacePixels(*copy)[63 + 31 * 64], 0xFFFFFFFFu);
    // Pixels the CPU holds are copied on the CPU.
    gfx::Ref<gfx::Surface> plain;
    // A default-pool plain surface filled by ColorFill; copying it to the back buffer adds no
    // blit, and (5, 5) shows its colour.
    ASSERT_EQ(gl->CreateOffscreenPlainSurface(64, 32, gfx::Format::X8R8G8B8, gfx::Pool::Default, plain),
              gfx::Result::Ok);
    gl->ColorFill(plain.Get(), nullptr, 0xFF123456u);
    ASSERT_EQ(gl->StretchRect(plain.Get(), nullptr, &gl.BackBuffer(), nullptr, F::None), gfx::Result::Ok);
    EXPECT_EQ(gl.gl->Blits(), 3u);
    EXPECT_EQ(gl.Pixel(5, 5), 0xFF123456u);
}

namespace
{

// A rectangle whose depth runs from 0.3 at the left to 0.7 at the right, then
// the same rectangle again through a depth bias and the less test.
Case Biased(const char* name, float bias, float slope)
{
    return {name, [=](Canvas& c)
            {
                Set(c, RenderState::ZEnable, 1);
                // Depth climbs from 0.3 at x = 4 to 0.7 at x = 60, 0.4 over 56 pixels, about
                // 0.0071 a pixel.
                const auto sloped = [&c](uint32_t colour)
                {
                    c.Draw(gfx::PrimitiveType::TriangleStrip, 2,
                           {{4, 4, 0.3f, 1, colour, 0, 0},
                            {60, 4, 0.7f, 1, colour, 0, 0},
                            {4, 28, 0.3f, 1, colour, 0, 0},
                            {60, 28, 0.7f, 1, colour, 0, 0}});
                };
                sloped(0xFF808080u);
                // Less applies only to the second draw; with no bias its depths equal the first's
                // and fail.
                Set(c, RenderState::ZFunc, uint32_t(gfx::CompareFunc::Less));
                // The biases are float states passed as their bit patterns.
                Set(c, RenderState::DepthBias, gfx::FloatBits(bias));
                Set(c, RenderState::SlopeScaleDepthBias, gfx::FloatBits(slope));
                sloped(0xFF20C040u);
            }};
}

// A 32x32 texture of six levels, each its own colour with a darker checker.
gfx::Ref<gfx::Texture> LevelColours(Canvas& c)
{
    // Six levels asked for explicitly; EXPECT rather than ASSERT, so the loop checks t before
    // writing.
    gfx::Ref<gfx::Texture> t;
    EXPECT_EQ(c->CreateTexture(32, 32, 6, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, t), gfx::Result::Ok);
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
    for (uint32_t level = 0; t && level < 6; ++level)
    {
        gfx::Surface& s = *t->Level(level);
        uint8_t* bytes = s.Bytes();
        for (uint32_t y = 0; y < s.Height(); ++y)
            for (uint32_t x = 0; x < s.Width(); ++x)
            {
                // Odd (x + y) texels take the level colour, even ones the same colour with the top
                // bit of each colour channel cleared (0xFF becomes 0x7F), a checker on every
                // level.
                const uint32_t v = (x + y) & 1 ? colours[level] : colours[level] & 0xFF7F7F7Fu;
                std::memcpy(bytes + y * s.Pitch() + x * 4, &v, 4);
            }
    }
    return t;
}

// The level colours drawn on `size` pixels a side (level log2(32 / size)) through the filters.
Case Minified(const char* name, float size, gfx::TextureFilter min, gfx::TextureFilter mip)
{
    // Worked: size 8 puts 32 / 8 = 4 texels on a pixel, level 2; MaxAnisotropy is set though the
    // filters here are point or linear.
    return {name, [=](Canvas& c)
            {
                gfx::Ref<gfx::Texture> t = LevelColours(c);
                c->SetTexture(0, t.Get());
                c->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::TextureFilter::Point));
                c->SetSamplerState(0, gfx::SamplerState::MinFilter, uint32_t(min));
                c->SetSamplerState(0, gfx::SamplerState::MipFilter, uint32_t(mip));
                c->SetSamplerState(0, gfx::SamplerState::MaxAnisotropy, 8);
                c.Draw(gfx::PrimitiveType::TriangleStrip, 2,
                       {{0, 0, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                        {size, 0, 0.5f, 1, 0xFFFFFFFFu, 1, 0},
                        {0, size, 0.5f, 1, 0xFFFFFFFFu, 0, 1},
                        {size, size, 0.5f, 1, 0xFFFFFFFFu, 1, 1}});
                c->SetTexture(0, nullptr);
            }};
}

// Mag and min filters for Sampled, which sets point filters first and runs these after.
std::function<void(Canvas&)> Filters(gfx::TextureFilter mag, gfx::TextureFilter min)
{
    return [=](Canvas& c)
    {
        c->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(mag));
        c->SetSamplerState(0, gfx::SamplerState::MinFilter, uint32_t(min));
        c->SetSamplerState(0, gfx::SamplerState::MaxAnisotropy, 4);
    };
}

} // namespace

// The bias moves the second rectangle in front of the first or behind it, by
// a constant and by the rectangle's depth slope, alike on both backends.
TEST(GlConvention, DepthBias)
{
    // Worked with the slope of about 0.0071 a pixel: a scale of -2 moves the second rectangle
    // about 0.014 nearer, enough to pass Less, and +2 as far behind; the constant -0.001 and
    // +0.001 do the same without the slope.
    const std::vector<Case> cases = {Biased("none", 0, 0), Biased("nearer", -0.001f, 0),
                                     Biased("farther", 0.001f, 0), Biased("slope nearer", 0, -2.0f),
                                     Biased("slope farther", 0, 2.0f)};
    ExpectEveryCase(cases);
    Canvas none(Backend::Cpu), nearer(Backend::Cpu);
    cases[0].draw(none);
    cases[1].draw(nearer);
    // (30, 16) lies on both rectangles: without bias the equal depth fails Less and grey stays;
    // with -0.001 green passes.
    EXPECT_EQ(none.Pixel(30, 16), 0xFF808080u);
    EXPECT_EQ(nearer.Pixel(30, 16), 0xFF20C040u);
}

// Magnification and minification filters, and the mip filters between levels.
TEST(GlConvention, Filters)
{
    using F = gfx::TextureFilter;
    // The Minified cases draw an 8-pixel square, level 2, by point, by linear within the level and
    // with no mip filter.
    ExpectEveryCase({Sampled("linear magnification", gfx::Format::A8R8G8B8, Filters(F::Linear, F::Point)),
                     Minified("point level", 8, F::Point, F::Point),
                     Minified("linear within a level", 8, F::Linear, F::Point),
                     Minified("no mips", 8, F::Point, F::None)});
}

// The CPU filters anisotropic as linear: a receding floor, drawn through
// anisotropy, is kept as a golden image, beside the same floor drawn linearly.
TEST(GlConvention, AnisotropyOnARecedingFloor)
{
    // Two GL pictures of the same floor: linear at index 0, anisotropic at 8 at index 1.
    std::vector<uint32_t> pictures[2];
    for (uint32_t anisotropy : {1u, 8u})
    {
        Canvas gl(Backend::Gl);
        gfx::Ref<gfx::Texture> t = LevelColours(gl);
        gl->SetTexture(0, t.Get());
        // Anisotropy 1 keeps the linear min filter; 8 switches it to Anisotropic.
        const auto filter = anisotropy > 1 ? gfx::TextureFilter::Anisotropic : gfx::TextureFilter::Linear;
        gl->SetSamplerState(0, gfx::SamplerState::MagFilter, uint32_t(gfx::TextureFilter::Linear));
        gl->SetSamplerState(0, gfx::SamplerState::MinFilter, uint32_t(filter));
        gl->SetSamplerState(0, gfx::SamplerState::MipFilter, uint32_t(gfx::TextureFilter::Linear));
        gl->SetSamplerState(0, gfx::SamplerState::MaxAnisotropy, anisotropy);
        // Far at the top (1/w of 1/8), near at the bottom; the texture repeats 8 times across.
        gl.Draw(gfx::PrimitiveType::TriangleStrip, 2,
                {{24, 0, 0.5f, 0.125f, 0xFFFFFFFFu, 0, 0},
                 {40, 0, 0.5f, 0.125f, 0xFFFFFFFFu, 8, 0},
                 {0, 32, 0.5f, 1, 0xFFFFFFFFu, 0, 16},
                 {64, 32, 0.5f, 1, 0xFFFFFFFFu, 8, 16}});
        // Drawn() of 1 confirms GL drew the floor as one draw.
        EXPECT_EQ(gl.gl->Drawn(), 1u);
        pictures[anisotropy > 1] = gl.Pixels();
        if (anisotropy > 1)
        {
            // An empty string from CompareWithGolden means the back buffer matches the stored
            // image.
            EXPECT_EQ(
                CompareWithGolden(gl.BackBuffer(), "tests/platform/gfxgl/golden/anisotropic_floor.png", 2),
                "");
        }
    }
    // Differences returns a non-empty report when the two pictures differ.
    EXPECT_NE(Differences(pictures[0], pictures[1], 64, 8), "") << "anisotropy changes the far rows";
}
