// Pictures drawn through the device alone, the way the 2D layer draws, compared
// pixel for pixel with reviewed golden images.
#include "RasterTestSupport.h"

namespace gfx
{
using rastertest::Canvas;
using rastertest::SpriteVertex;

namespace
{

// The sprite shaders' stage and blend: texture times vertex colour, alpha blended.
void SpriteState(Canvas& c, bool linear)
{
    c->SetTextureStageState(0, TextureStageState::ColorOp, uint32_t(TextureOp::Modulate));
    c->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    c->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    c->SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(TextureOp::Modulate));
    c->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    c->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    c->SetRenderState(RenderState::AlphaBlendEnable, 1);
    c->SetRenderState(RenderState::SrcBlend, uint32_t(Blend::SrcAlpha));
    c->SetRenderState(RenderState::DestBlend, uint32_t(Blend::InvSrcAlpha));
    c->SetRenderState(RenderState::ZEnable, 0);
    const uint32_t filter = uint32_t(linear ? TextureFilter::Linear : TextureFilter::Point);
    c->SetSamplerState(0, SamplerState::MagFilter, filter);
    c->SetSamplerState(0, SamplerState::MinFilter, filter);
}

// One quad as the sprite renderer writes it: top-left, bottom-left,
// bottom-right, top-right, indices (0, 2, 1) and (0, 3, 2); texture
// coordinates at the source corners plus half a texel.
void DrawQuad(Canvas& c, float left, float top, float right, float bottom, const float colour[4], float s0,
              float t0, float s1, float t1, float textureWidth, float textureHeight)
{
    auto vertex = [&](float x, float y, float s, float t)
    {
        return SpriteVertex{x,
                            y,
                            colour[0],
                            colour[1],
                            colour[2],
                            colour[3],
                            (s + 0.5f) / textureWidth,
                            (t + 0.5f) / textureHeight};
    };
    const SpriteVertex v[4] = {vertex(left, top, s0, t0), vertex(left, bottom, s0, t1),
                               vertex(right, bottom, s1, t1), vertex(right, top, s1, t0)};
    const uint16_t indices[6] = {0, 2, 1, 0, 3, 2};
    c->SetVertexDeclaration(c.sprite.Get());
    ASSERT_EQ(c->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, indices, Format::Index16, v,
                                        sizeof(SpriteVertex)),
              Result::Ok);
}

// The viewport as the sprite renderer's clip rectangles set it, with the
// world that maps its pixels (offset by the clip offsets) to clip space.
void ClipTo(Canvas& c, const gfx::Rect& r, float offsetX = 0, float offsetY = 0)
{
    c->SetViewport({uint32_t(r.left), uint32_t(r.top), uint32_t(r.Width()), uint32_t(r.Height()), 0, 1});
    Matrix4 world = rastertest::ScreenToClip(float(r.Width()), float(r.Height()));
    world.m[12] += offsetX * world.m[0];
    world.m[13] += offsetY * world.m[5];
    c->SetTransform(TransformType::World, world);
}

Ref<Texture> Checker(Canvas& c, uint32_t size, uint32_t a, uint32_t b)
{
    return c.MakeTexture(size, size, 1,
                         [=](uint32_t x, uint32_t y, uint32_t) { return ((x / 8 + y / 8) & 1) ? a : b; });
}

const float kOpaque[4] = {1, 1, 1, 1};

} // namespace

TEST(RasterGolden, AnImageDrawnAtItsSizeCoversItsRectangleTexelForTexel)
{
    for (bool linear : {false, true})
    {
        Canvas c(160, 80);
        SpriteState(c, linear);
        c.Clear(0xFF303030u);
        Ref<Texture> image =
            c.MakeTexture(32, 16, 1,
                          [](uint32_t x, uint32_t y, uint32_t)
                          { return 0xFF000000u | (x * 8) << 16 | (y * 16) << 8 | ((x ^ y) & 1) * 255; });
        c->SetTexture(0, image.Get());
        ClipTo(c, {0, 0, 160, 80});
        // DrawImage of the source {0, 0, 32, 16} at (100, 50).
        DrawQuad(c, 100, 50, 132, 66, kOpaque, 0, 0, 32, 16, 32, 16);
        const std::vector<uint32_t> pixels = c.Pixels();
        for (uint32_t y = 0; y < 80; ++y)
            for (uint32_t x = 0; x < 160; ++x)
            {
                const bool inside = x >= 100 && x < 132 && y >= 50 && y < 66;
                const uint32_t want = inside ? 0xFF000000u | ((x - 100) * 8) << 16 | ((y - 50) * 16) << 8 |
                                                   (((x - 100) ^ (y - 50)) & 1) * 255
                                             : 0xFF303030u;
                ASSERT_EQ(pixels[y * 160 + x], want) << x << ", " << y << (linear ? " linear" : " point");
            }
        rastertest::ExpectGolden(c.BackBuffer(), "image_texel_for_texel");
    }
}

TEST(RasterGolden, ATranslucentQuadHasNoDiagonalSeam)
{
    Canvas c(128, 96);
    SpriteState(c, false);
    c.Clear(0);
    Ref<Texture> checker = Checker(c, 128, 0xFFE0E0E0u, 0xFF404040u);
    Ref<Texture> white = c.MakeTexture(1, 1, 1, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    ClipTo(c, {0, 0, 128, 96});
    c->SetTexture(0, checker.Get());
    DrawQuad(c, 0, 0, 128, 96, kOpaque, 0, 0, 128, 96, 128, 128);
    c->SetTexture(0, white.Get());
    const float blue[4] = {0.2f, 0.4f, 1.0f, 0.5f};
    DrawQuad(c, 10.25f, 8.5f, 70.75f, 60.5f, blue, 0, 0, 1, 1, 1, 1);
    // Every pixel of the quad over a light square has the same colour, and
    // likewise over a dark one: a seam would blend twice or not at all.
    const std::vector<uint32_t> pixels = c.Pixels();
    const uint32_t overLight = pixels[size_t(9 * 128 + 16)], overDark = pixels[size_t(9 * 128 + 24)];
    EXPECT_NE(overLight, overDark);
    for (uint32_t y = 9; y < 60; ++y)
        for (uint32_t x = 11; x < 71; ++x)
        {
            const bool light = ((x / 8 + y / 8) & 1) != 0;
            ASSERT_EQ(pixels[y * 128 + x], light ? overLight : overDark) << x << ", " << y;
        }
    // A turned quad of two triangles and a fan of four.
    c.Draw(PrimitiveType::TriangleStrip, {{90, 20, 0, 1, 0x80FF4000u, 0, 0},
                                          {120.5f, 34, 0, 1, 0x80FF4000u, 0, 0},
                                          {76.25f, 50, 0, 1, 0x80FF4000u, 0, 0},
                                          {106.75f, 64.5f, 0, 1, 0x80FF4000u, 0, 0}});
    c.Draw(PrimitiveType::TriangleFan, {{60, 80, 0, 1, 0x8000FF40u, 0, 0},
                                        {40, 70, 0, 1, 0x8000FF40u, 0, 0},
                                        {80, 66, 0, 1, 0x8000FF40u, 0, 0},
                                        {86, 92, 0, 1, 0x8000FF40u, 0, 0},
                                        {44, 95, 0, 1, 0x8000FF40u, 0, 0},
                                        {40, 70, 0, 1, 0x8000FF40u, 0, 0}});
    rastertest::ExpectGolden(c.BackBuffer(), "translucent_quads");
}

TEST(RasterGolden, NestedAndNegativeClipRectanglesCutAndOffsetDrawing)
{
    Canvas c(256, 160);
    SpriteState(c, false);
    c.Clear(0xFF101010u);
    Ref<Texture> white = c.MakeTexture(1, 1, 1, [](uint32_t, uint32_t, uint32_t) { return 0xFFFFFFFFu; });
    Ref<Texture> checker = Checker(c, 64, 0xFFFFC000u, 0xFF2060FFu);
    c->SetTexture(0, white.Get());
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
    // The outer rectangle {100, 100, 200, 200} cut to the canvas.
    ClipTo(c, {100, 20, 200, 120});
    DrawQuad(c, -50, -50, 300, 300, grey, 0, 0, 1, 1, 1, 1);
    // {10, 10, 50, 50} inside it: screen {110, 30, 150, 70}; a drawing at (0, 0) lands at (110, 30).
    ClipTo(c, {110, 30, 150, 70});
    c->SetTexture(0, checker.Get());
    DrawQuad(c, 0, 0, 64, 64, kOpaque, 0, 0, 64, 64, 64, 64);
    // {-20, 0, 50, 50} inside {100, 100, ...}: the viewport {100, 20, 150, 70} with a clip
    // offset of -20, so a drawing at (20, 0) lands at (100, 20).
    ClipTo(c, {10, 20, 60, 70}, -20, 0);
    DrawQuad(c, 20, 0, 84, 64, kOpaque, 0, 0, 64, 64, 64, 64);
    EXPECT_EQ(c.Pixel(10, 20), c.Pixel(110, 30)) << "both start at the checker's first texel";
    EXPECT_EQ(c.Pixel(9, 20), 0xFF101010u);
    EXPECT_EQ(c.Pixel(60, 50), 0xFF101010u) << "cut at the clip rectangle";
    // An empty clip rectangle draws nothing.
    c->SetViewport({200, 120, 0, 0, 0, 1});
    DrawQuad(c, 0, 0, 64, 64, kOpaque, 0, 0, 64, 64, 64, 64);
    rastertest::ExpectGolden(c.BackBuffer(), "nested_clip_rectangles");
}

} // namespace gfx
