// Hostile input draws something bounded or nothing, and never crashes or hangs:
// non-finite and enormous positions and coordinates, w at or below zero, huge
// triangles, driver switches in the point size, unknown state words.
#include "RasterTestSupport.h"

#include <limits>

namespace gfx
{
using rastertest::Canvas;
using rastertest::kBlack;
using rastertest::kWhite;

namespace
{

// NaN compares unordered with every value, itself included, so any check that only tests a < b
// lets it through; these two feed the bad-value loops below.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Counts every pixel that is not kBlack, so a count is only meaningful after the target has been
// cleared; each test here clears before drawing.
int DrawnPixels(const Canvas& c)
{
    int n = 0;
    for (uint32_t v : c.Pixels())
        n += v != kBlack;
    return n;
}

} // namespace

// The count can never exceed the target's 64 * 32 = 2048 pixels, so what this test shows is that
// every draw returns, whatever the bad value and wherever it sits.
TEST(RasterHostile, NonFiniteAndEnormousPositions)
{
    // 1e30 and 3e38 are finite but near the float limit of about 3.4e38, so scaling them to pixels
    // or subtracting two of them can overflow to infinity.
    const float bad[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 3e38f};
    Canvas c(64, 32);
    for (float b : bad)
    {
        // Cleared once per bad value but not between the six draws, so the count covers all of
        // them together.
        c.Clear(0);
        // Pre-transformed: a bad corner drops or clips the triangle.
        c.Draw(PrimitiveType::TriangleList,
               {{b, 0, 0, 1, kWhite, 0, 0}, {60, 0, 0, 1, kWhite, 0, 0}, {0, 30, 0, 1, kWhite, 0, 0}});
        // Here the bad value sits in the fourth field, the one that carries perspective for
        // pre-transformed vertices, rather than in the position.
        c.Draw(PrimitiveType::TriangleList,
               {{10, 10, 0, b, kWhite, 0, 0}, {60, 0, 0, 1, kWhite, 0, 0}, {0, 30, 0, 1, kWhite, 0, 0}});
        // A line with both ends bad and a point with a bad x take the line and point set-up, which
        // differ from triangle set-up.
        c.Draw(PrimitiveType::LineList, {{b, b, 0, 1, kWhite, 0, 0}, {5, 5, 0, 1, kWhite, 0, 0}});
        c.Draw(PrimitiveType::PointList, {{b, 3, 0, 1, kWhite, 0, 0}});
        // Through the transforms.
        c.DrawClip(PrimitiveType::TriangleList,
                   {{b, b, 0.5f, 1, kWhite}, {1, -1, 0.5f, 1, kWhite}, {-1, -1, 0.5f, 1, kWhite}});
        // Clip-space input: a bad w reaches clipping against w and the divide by w.
        c.DrawClip(PrimitiveType::TriangleList,
                   {{0, 1, 0.5f, b, kWhite}, {1, -1, 0.5f, 1, kWhite}, {-1, -1, 0.5f, 1, kWhite}});
        // Streaming b names the value that broke, since the loop gives no other sign of which of
        // the six it was.
        EXPECT_LE(DrawnPixels(c), 64 * 32) << b;
    }
}

// Clip space keeps only what lies in front of the eye, so these draws must be cut by w before any
// divide.
TEST(RasterHostile, VerticesBehindTheEyeAreClippedAway)
{
    Canvas c(64, 32);
    c.Clear(0);
    // All of w at or below zero: nothing.
    c.DrawClip(PrimitiveType::TriangleList,
               {{0, 1, 0.5f, 0, kWhite}, {1, -1, 0.5f, -1, kWhite}, {-1, -1, 0.5f, -2, kWhite}});
    // The pre-transformed path with 0, -1 and -5 in the fourth field must add nothing either.
    c.Draw(PrimitiveType::TriangleList,
           {{0, 0, 0, 0, kWhite, 0, 0}, {60, 0, 0, -1, kWhite, 0, 0}, {0, 30, 0, -5, kWhite, 0, 0}});
    // Exactly zero: a single stray pixel from either draw fails here.
    EXPECT_EQ(DrawnPixels(c), 0);
    // One vertex behind: the part in front is drawn, bounded by the viewport.
    c.DrawClip(PrimitiveType::TriangleList,
               {{0, 1, 0, -1, kWhite}, {1, 0, 0, 1, kWhite}, {-1, 0, 0, 1, kWhite}});
    // Only "more than zero" is checked, because the size of the drawn part depends on where
    // clipping cuts the two edges that leave the vertex with w = -1.
    EXPECT_GT(DrawnPixels(c), 0);
}

TEST(RasterHostile, HugeTrianglesCoverTheViewportAndNoMore)
{
    Canvas c(64, 32);
    c.Clear(0);
    // Corners at ±32768 and 65536 pixels are exact in float and lie far beyond the target, and the
    // top edge at y = -10 is above it, so every one of the 2048 pixels lies inside and must come
    // out drawn.
    c.Draw(PrimitiveType::TriangleList, {{-32768, -10, 0, 1, kWhite, 0, 0},
                                         {32768, -10, 0, 1, kWhite, 0, 0},
                                         {0, 65536, 0, 1, kWhite, 0, 0}});
    EXPECT_EQ(DrawnPixels(c), 64 * 32);
    c.Clear(0);
    // A 10 x 10 viewport at (5, 5) holds 100 pixels, the most this draw may touch.
    c->SetViewport({5, 5, 10, 10, 0, 1});
    // Clip-space x of ±65536 is far outside [-w, w], so the triangle is clipped to the frustum
    // first and must still cover the whole viewport.
    c.DrawClip(PrimitiveType::TriangleList,
               {{-65536, -1, 0.5f, 1, kWhite}, {65536, -1, 0.5f, 1, kWhite}, {0, 65536, 0.5f, 1, kWhite}});
    // Equal, not at most: nothing inside the viewport is missed and nothing outside it is written.
    EXPECT_EQ(DrawnPixels(c), 100);
}

TEST(RasterHostile, NonFiniteAndEnormousTextureCoordinates)
{
    Canvas c(16, 16, 1, Format::A8R8G8B8);
    Ref<Texture> t =
        c.MakeTexture(8, 8, 0, [](uint32_t x, uint32_t y, uint32_t) { return 0xFF000000u | x << 16 | y; });
    c->SetTexture(0, t.Get());
    // Linear filtering on all three axes sends the bad coordinates through texel blending and the
    // choice of mip level, which depends on how fast the coordinates change across the screen.
    c->SetSamplerState(0, SamplerState::MinFilter, uint32_t(TextureFilter::Linear));
    c->SetSamplerState(0, SamplerState::MagFilter, uint32_t(TextureFilter::Linear));
    c->SetSamplerState(0, SamplerState::MipFilter, uint32_t(TextureFilter::Linear));
    const float bad[] = {kNaN, kInf, -kInf, 1e30f, -1e30f, 1e9f};
    // Address modes 1 to 5 are walked as raw words, so each of them meets each bad coordinate in
    // both u and v.
    for (uint32_t mode = 1; mode <= 5; ++mode)
        for (float b : bad)
        {
            c->SetSamplerState(0, SamplerState::AddressU, mode);
            c->SetSamplerState(0, SamplerState::AddressV, mode);
            // The second vertex's fourth field is 0.5, so the quad is not affine and perspective
            // interpolation of the bad coordinates runs too; the last vertex carries the bad value
            // in both u and v.
            c.Draw(PrimitiveType::TriangleStrip, {{0, 0, 0, 1, kWhite, b, 0},
                                                  {16, 0, 0, 0.5f, kWhite, 1, b},
                                                  {0, 16, 0, 1, kWhite, 0, 1},
                                                  {16, 16, 0, 1, kWhite, b, b}});
            // Only the size is checked: reaching it shows the draw returned, and the pixel values
            // are left free.
            EXPECT_EQ(c.Pixels().size(), 256u);
        }
}

TEST(RasterHostile, DriverSwitchesInThePointSizeDrawOnePixelPoints)
{
    // Each switch word is written as the raw PointSize value rather than as a float size, and must
    // yield one-pixel points instead of being read as a size.
    for (uint32_t sw : {kInstancingSwitch, kAlphaToCoverageSwitch})
    {
        Canvas c(16, 16);
        c->SetRenderState(RenderState::PointSpriteEnable, 1);
        c->SetRenderState(RenderState::PointSize, sw);
        // A maximum of 1e30 removes the upper clamp, so a switch word read as a huge float size
        // could not be held down and would show as extra pixels.
        c->SetRenderState(RenderState::PointSizeMax, FloatBits(1e30f));
        c.Clear(0);
        c.Draw(PrimitiveType::PointList, {{4, 4, 0, 1, kWhite, 0, 0}, {10, 7, 0, 1, kWhite, 0, 0}});
        // Two points, two pixels: any spread of either point would raise the count; the word is
        // printed in hex.
        EXPECT_EQ(DrawnPixels(c), 2) << std::hex << sw;
        EXPECT_EQ(c.Pixel(4, 4), kWhite);
    }
    // Non-finite sizes take the smallest size.
    Canvas c(16, 16);
    // A fresh canvas with no PointSpriteEnable: the NaN size must still give the one pixel at (4,
    // 4).
    c->SetRenderState(RenderState::PointSize, FloatBits(kNaN));
    c.Clear(0);
    c.Draw(PrimitiveType::PointList, {{4, 4, 0, 1, kWhite, 0, 0}});
    EXPECT_EQ(DrawnPixels(c), 1);
}

TEST(RasterHostile, UnknownStateWordsDrawWithoutCrashing)
{
    Canvas c(16, 16);
    // Ten render states that take enumerated values; each gets kForceDword, a word the draws must
    // survive.
    const RenderState states[] = {RenderState::SrcBlend,  RenderState::DestBlend,   RenderState::BlendOp,
                                  RenderState::ZFunc,     RenderState::StencilFunc, RenderState::StencilPass,
                                  RenderState::AlphaFunc, RenderState::CullMode,    RenderState::FillMode,
                                  RenderState::ShadeMode};
    // The three enables go on first so the blend, stencil and alpha-test words are read during the
    // draw rather than skipped.
    c->SetRenderState(RenderState::AlphaBlendEnable, 1);
    c->SetRenderState(RenderState::StencilEnable, 1);
    c->SetRenderState(RenderState::AlphaTestEnable, 1);
    for (RenderState s : states)
        c->SetRenderState(s, kForceDword);
    // All eight stages get the bad words, TexCoordIndex and TextureTransformFlags among them,
    // which decide where coordinates come from.
    for (uint32_t stage = 0; stage < 8; ++stage)
        for (TextureStageState t :
             {TextureStageState::ColorArg1, TextureStageState::AlphaArg2, TextureStageState::TexCoordIndex,
              TextureStageState::TextureTransformFlags})
            c->SetTextureStageState(stage, t, kForceDword);
    // Stage 0 is the stage the texture is bound to, so these sampler words are read when it is
    // sampled.
    for (SamplerState s : {SamplerState::AddressU, SamplerState::MinFilter, SamplerState::MipFilter,
                           SamplerState::MaxMipLevel, SamplerState::MipmapLodBias})
        c->SetSamplerState(0, s, kForceDword);
    Ref<Texture> t = c.MakeTexture(8, 8, 0, [](uint32_t, uint32_t, uint32_t) { return 0xFF808080u; });
    c->SetTexture(0, t.Get());
    // A filled rectangle and a line strip run the triangle and line paths under all the bad state.
    c.Rect(0, 0, 16, 16, kWhite);
    c.Draw(PrimitiveType::LineStrip,
           {{0, 0, 0, 1, kWhite, 0, 0}, {15, 9, 0, 1, kWhite, 0, 0}, {3, 15, 0, 1, kWhite, 0, 0}});
    EXPECT_EQ(c.Pixels().size(), 256u);
}

} // namespace gfx
