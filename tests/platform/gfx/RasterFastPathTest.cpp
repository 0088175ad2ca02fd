// The fused span routines give the same bytes as the general one: each case is
// drawn once as it is and once with an alpha test that passes everything, which
// the fused routines do not take.
#include "RasterTestSupport.h"

using namespace gfx;
using rastertest::Canvas;
using rastertest::SpriteVertex;

namespace
{

// One draw configuration: target format, texture size and format, sampler filter and addressing,
// blend factors and texture op. holes defaults to false, so the first test's cases can omit it.
struct Case
{
    const char* name;
    Format target;
    uint32_t textureSize; // 0: no texture
    Format textureFormat;
    TextureFilter filter;
    TextureAddress address;
    Blend src, dst;
    TextureOp op;
    float left, top, scale; // where the texture's quad lands and how large
    bool gradient;          // colours differ at the corners
    bool holes = false;     // blocks of clear texels (zero words and zero alpha), as glyphs have
};

// Renders k on a fresh 96 x 64 canvas and returns its pixels. The general flag only toggles the
// alpha test. With AlphaFunc Always it rejects no pixel, so any byte difference between the two
// results comes from which span routine ran.
std::vector<uint32_t> Draw(const Case& k, bool general)
{
    Canvas c(96, 64, 1, k.target);
    c.Clear(0x80406080u);
    // Byte 3 of each pixel is set to x * 7, wrapping at 256, so a routine that skips a clear texel
    // where the other writes it leaves a different byte.
    if (k.holes && k.target == Format::X8R8G8B8) // a stray unused byte, which a write makes opaque
    {
        Surface& b = c.BackBuffer();
        for (uint32_t y = 0; y < b.Height(); ++y)
            for (uint32_t x = 0; x < b.Width(); ++x)
                b.Bytes()[size_t(y) * b.Pitch() + x * 4 + 3] = uint8_t(x * 7);
    }
    c->SetRenderState(RenderState::ZEnable, 0);
    c->SetRenderState(RenderState::AlphaTestEnable, general);
    c->SetRenderState(RenderState::AlphaFunc, uint32_t(CompareFunc::Always));
    // Blending is enabled only when the factors differ from One and Zero, which is plain
    // replacement; the "replace" case draws with blending off.
    c->SetRenderState(RenderState::AlphaBlendEnable, k.src != Blend::One || k.dst != Blend::Zero);
    c->SetRenderState(RenderState::SrcBlend, uint32_t(k.src));
    c->SetRenderState(RenderState::DestBlend, uint32_t(k.dst));
    // Colour and alpha use the same op with the diffuse colour as the second argument, so
    // SelectArg2 draws the diffuse colour alone.
    for (auto state : {TextureStageState::ColorOp, TextureStageState::AlphaOp})
        c->SetTextureStageState(0, state, uint32_t(k.op));
    c->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    c->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    for (auto state : {SamplerState::MagFilter, SamplerState::MinFilter})
        c->SetSamplerState(0, state, uint32_t(k.filter));
    c->SetSamplerState(0, SamplerState::AddressU, uint32_t(k.address));
    c->SetSamplerState(0, SamplerState::AddressV, uint32_t(k.address));
    // The border colour matters only for the Border addressing case.
    c->SetSamplerState(0, SamplerState::BorderColor, 0x8000FF00u);
    Ref<Texture> t;
    // With textureSize 0, t stays empty and stage 0 is given a null texture, which is how "diffuse
    // alone" draws untextured.
    if (k.textureSize)
        t = c.MakeTexture(
            k.textureSize, k.textureSize, 1,
            [&k](uint32_t x, uint32_t y, uint32_t)
            {
                // The texel value mixes x and y through a multiplication and then sets bit 28,
                // which lies in the alpha byte, so every unmasked texel has nonzero alpha.
                const uint32_t texel = (x * 53 + y * 17) * 2654435761u | 0x10000000u;
                // 4 x 4 blocks cycle 0, 1, 2 along the diagonals. With holes, block 0 becomes a
                // zero word and block 1 keeps its colour with zero alpha. For example, texel (5,
                // 1) is in block (1 + 0) % 3 = 1.
                const uint32_t block = (x / 4 + y / 4) % 3;
                if (!k.holes || block == 2) return texel;
                return block == 0 ? 0u : texel & 0x00FFFFFFu;
            },
            k.textureFormat);
    c->SetTexture(0, t.Get());
    c->SetTransform(TransformType::World, rastertest::ScreenToClip(96, 64));
    // The quad's side in pixels is texture size times scale. Untextured cases use 8, so "diffuse
    // alone" at scale 10 is 80 pixels square and runs past the 64-pixel height.
    const float size = float(k.textureSize ? k.textureSize : 8) * k.scale;
    const float right = k.left + size, bottom = k.top + size;
    // The texel count divides the coordinates below. Untextured cases use 1 so the division stays
    // defined.
    const float texels = float(k.textureSize ? k.textureSize : 1);
    // The last two values place texel s at its centre: with 32 texels, s = 0 gives 0.5 / 32 and s
    // = 32 gives 32.5 / 32. The values after the position take shade, 0.8, 1 - shade and, with a
    // gradient, shade again.
    auto vertex = [&](float x, float y, float s, float tt, float shade)
    {
        return SpriteVertex{x,
                            y,
                            shade,
                            0.8f,
                            1 - shade,
                            k.gradient ? shade : 0.7f,
                            (s + 0.5f) / texels,
                            (tt + 0.5f) / texels};
    };
    // Without a gradient all six vertices share shade 0.2. With one, the corners reach 0.2, 0.7,
    // 0.9 and 0.4.
    const float g = k.gradient ? 1.0f : 0.0f;
    // Two triangles, top-left, bottom-left, bottom-right and top-left, bottom-right, top-right,
    // cover the quad.
    c.DrawSprites(PrimitiveType::TriangleList,
                  {vertex(k.left, k.top, 0, 0, 0.2f), vertex(k.left, bottom, 0, texels, 0.2f + 0.5f * g),
                   vertex(right, bottom, texels, texels, 0.2f + 0.7f * g), vertex(k.left, k.top, 0, 0, 0.2f),
                   vertex(right, bottom, texels, texels, 0.2f + 0.7f * g),
                   vertex(right, k.top, texels, 0, 0.2f + 0.2f * g)});
    return c.Pixels();
}

} // namespace

TEST(RasterFastPaths, GiveTheBytesOfTheGeneralRoutine)
{
    // The cases cover whole-pixel and fractional placement, scaling, a quad partly off the target
    // (left 70 plus 32 x 1.5 passes 96, and top -5), border addressing, texture or diffuse alone,
    // a single texel stretched 60 times, and DXT1 drawn without blending.
    const Case cases[] = {
        {"one to one", Format::X8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Linear, TextureAddress::Clamp,
         Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 10, 7, 1, false},
        {"one to one, point", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point,
         TextureAddress::Wrap, Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 10.5f, 7.25f, 1,
         false},
        {"scaled", Format::X8R8G8B8, 16, Format::A8R8G8B8, TextureFilter::Linear, TextureAddress::Clamp,
         Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 3.3f, 2.6f, 2.7f, true},
        {"off the edges", Format::X8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Linear, TextureAddress::Wrap,
         Blend::One, Blend::InvSrcAlpha, TextureOp::Modulate, 70, -5, 1.5f, false},
        {"border", Format::A8R8G8B8, 8, Format::A8R8G8B8, TextureFilter::Linear, TextureAddress::Border,
         Blend::One, Blend::One, TextureOp::Modulate, 5, 5, 5, true},
        {"texture alone", Format::X8R8G8B8, 32, Format::X8R8G8B8, TextureFilter::Point,
         TextureAddress::Mirror, Blend::SrcAlpha, Blend::One, TextureOp::SelectArg1, 1, 1, 1.25f, false},
        {"diffuse alone", Format::X8R8G8B8, 0, Format::A8R8G8B8, TextureFilter::Point, TextureAddress::Wrap,
         Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::SelectArg2, 0, 0, 10, true},
        {"one texel", Format::A8R8G8B8, 1, Format::A8R8G8B8, TextureFilter::Linear, TextureAddress::Wrap,
         Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 0, 0, 60, true},
        {"replace", Format::A8R8G8B8, 16, Format::DXT1, TextureFilter::Linear, TextureAddress::Clamp,
         Blend::One, Blend::Zero, TextureOp::Modulate, 9, 9, 3.1f, true},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(Draw(k, false) == Draw(k, true)) << k.name;
}

// Clear texels leave the target alone only where that is what the blend gives;
// a target without alpha still gets its alpha byte set.
TEST(RasterFastPaths, SkipClearTexelsExactly)
{
    // Every case sets holes, across targets with and without alpha and over alpha, premultiplied
    // and additive blend pairs.
    const Case cases[] = {
        {"alpha, opaque target", Format::X8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Linear,
         TextureAddress::Clamp, Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 10, 7, 1, false, true},
        {"alpha", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point, TextureAddress::Clamp,
         Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 9, 3, 1, false, true},
        {"alpha, shaded rows", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point,
         TextureAddress::Clamp, Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 9, 3, 1, true, true},
        {"premultiplied", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point, TextureAddress::Clamp,
         Blend::One, Blend::InvSrcAlpha, TextureOp::Modulate, 4, 4, 1, false, true},
        {"additive", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point, TextureAddress::Clamp,
         Blend::One, Blend::One, TextureOp::SelectArg1, 4, 4, 1, false, true},
        {"alpha additive", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point,
         TextureAddress::Clamp, Blend::SrcAlpha, Blend::One, TextureOp::Modulate, 4, 4, 1, false, true},
        {"texture without alpha", Format::A8R8G8B8, 32, Format::X8R8G8B8, TextureFilter::Point,
         TextureAddress::Clamp, Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 4, 4, 1, false, true},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(Draw(k, false) == Draw(k, true)) << k.name;
}
