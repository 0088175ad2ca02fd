// The fused span routines give the same bytes as the general one: each case is
// drawn once as it is and once with an alpha test that passes everything, which
// the fused routines do not take.
#include "RasterTestSupport.h"

#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"

#include <utility>

namespace gfx
{
using rastertest::Canvas;
using rastertest::SpriteVertex;

namespace
{

// One textured or plain quad, with its target and texture and the blend and stage settings it is
// drawn under.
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

// The blend and the first stage; `general` adds an alpha test that passes
// everything, which the fused routines do not take.
void SetStates(Canvas& c, Blend src, Blend dst, TextureOp op, TextureFilter filter, TextureAddress address,
               bool general)
{
    // Depth is off, so only the colour routines decide the result.
    c->SetRenderState(RenderState::ZEnable, 0);
    // AlphaFunc Always passes every pixel. Enabling the test changes which routine runs, but it
    // should not change a single byte.
    c->SetRenderState(RenderState::AlphaTestEnable, general);
    c->SetRenderState(RenderState::AlphaFunc, uint32_t(CompareFunc::Always));
    // Blending stays off only for One with Zero, where the source replaces the target.
    c->SetRenderState(RenderState::AlphaBlendEnable, src != Blend::One || dst != Blend::Zero);
    c->SetRenderState(RenderState::SrcBlend, uint32_t(src));
    c->SetRenderState(RenderState::DestBlend, uint32_t(dst));
    // The same op is used for colour and alpha, with the diffuse colour as the second argument.
    for (auto state : {TextureStageState::ColorOp, TextureStageState::AlphaOp})
        c->SetTextureStageState(0, state, uint32_t(op));
    c->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    c->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    for (auto state : {SamplerState::MagFilter, SamplerState::MinFilter})
        c->SetSamplerState(0, state, uint32_t(filter));
    c->SetSamplerState(0, SamplerState::AddressU, uint32_t(address));
    c->SetSamplerState(0, SamplerState::AddressV, uint32_t(address));
    // The border colour only shows with TextureAddress::Border, as in the border case.
    c->SetSamplerState(0, SamplerState::BorderColor, 0x8000FF00u);
}

// A target cleared to one colour; without alpha, its unused bytes stray (a
// write makes them opaque).
void ClearWithStrayAlpha(Canvas& c, Format target)
{
    c.Clear(0x80406080u);
    // Only an X8R8G8B8 target gets stray bytes; every other target keeps the plain clear.
    if (target != Format::X8R8G8B8) return;
    Surface& b = c.BackBuffer();
    // The fourth byte of each pixel gets x times 7, cut to eight bits, so neighbouring columns
    // differ. A routine that leaves that byte alone on a written pixel then gives different bytes
    // from the general one.
    for (uint32_t y = 0; y < b.Height(); ++y)
        for (uint32_t x = 0; x < b.Width(); ++x)
            b.Bytes()[size_t(y) * b.Pitch() + x * 4 + 3] = uint8_t(x * 7);
}

std::vector<uint32_t> Draw(const Case& k, bool general)
{
    Canvas c(96, 64, 1, k.target);
    // Only cases with holes start from stray bytes.
    if (k.holes)
        ClearWithStrayAlpha(c, k.target);
    else
        c.Clear(0x80406080u);
    SetStates(c, k.src, k.dst, k.op, k.filter, k.address, general);
    Ref<Texture> t;
    // With textureSize 0 no texture is made, and t stays unset for the SetTexture below.
    if (k.textureSize)
        t = c.MakeTexture(
            k.textureSize, k.textureSize, 1,
            [&k](uint32_t x, uint32_t y, uint32_t)
            {
                // Mixes x and y into a texel that differs from its neighbours. The OR with
                // 0x10000000 keeps the alpha byte at 0x10 or above.
                const uint32_t texel = (x * 53 + y * 17) * 2654435761u | 0x10000000u;
                // With holes, the texture is cut into 4 by 4 blocks of three kinds by (x/4 + y/4)
                // mod 3. Kind 2 keeps the texel, kind 0 is an all-zero word, and kind 1 keeps the
                // colour with zero alpha.
                const uint32_t block = (x / 4 + y / 4) % 3;
                if (!k.holes || block == 2) return texel;
                return block == 0 ? 0u : texel & 0x00FFFFFFu;
            },
            k.textureFormat);
    c->SetTexture(0, t.Get());
    // The world transform maps pixel positions to clip space, so the vertices below are given in
    // pixels of the 96 by 64 target.
    c->SetTransform(TransformType::World, rastertest::ScreenToClip(96, 64));
    // The quad is textureSize times scale pixels wide and high, or 8 times scale without a
    // texture. For example, "scaled" is 16 times 2.7, so 43.2 pixels from (3.3, 2.6).
    const float size = float(k.textureSize ? k.textureSize : 8) * k.scale;
    const float right = k.left + size, bottom = k.top + size;
    // Texture coordinates are divided by the texel count; using 1 without a texture avoids
    // dividing by zero.
    const float texels = float(k.textureSize ? k.textureSize : 1);
    // The colour values come from shade, and alpha does too in gradient cases. A texture
    // coordinate s of 0 gives 0.5 / texels, half a texel in.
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
    // Without a gradient every corner gets shade 0.2 and so one colour; with it the corners get
    // 0.2, 0.7, 0.9 and 0.4.
    const float g = k.gradient ? 1.0f : 0.0f;
    // Two triangles cover the quad: top-left, bottom-left, bottom-right, then top-left,
    // bottom-right, top-right. Texture coordinates run from 0 at the top-left corner to texels at
    // the bottom-right.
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
    // Some quads sit off whole pixels, some run past the target's edges, and some are larger than
    // the target. "off the edges" runs from x 70 to 118 on a 96-wide target and from y -5.
    // "diffuse alone" is 80 pixels square on a 64-high target. "replace" samples a DXT1 texture.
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
    // Vector equality compares every pixel of the two back buffers.
    for (const Case& k : cases)
        EXPECT_TRUE(Draw(k, false) == Draw(k, true)) << k.name;
}

// Clear texels leave the target alone only where that is what the blend gives;
// a target without alpha still gets its alpha byte set.
TEST(RasterFastPaths, SkipClearTexelsExactly)
{
    // Every case sets holes. "alpha, opaque target" also starts from stray alpha bytes, and
    // "alpha, shaded rows" varies the colour across the clear blocks.
    const Case cases[] = {
        {"alpha, opaque target", Format::X8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Linear,
         TextureAddress::Clamp, Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 10, 7, 1, false,
         true},
        {"alpha", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point, TextureAddress::Clamp,
         Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 9, 3, 1, false, true},
        {"alpha, shaded rows", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point,
         TextureAddress::Clamp, Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 9, 3, 1, true,
         true},
        {"premultiplied", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point, TextureAddress::Clamp,
         Blend::One, Blend::InvSrcAlpha, TextureOp::Modulate, 4, 4, 1, false, true},
        {"additive", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point, TextureAddress::Clamp,
         Blend::One, Blend::One, TextureOp::SelectArg1, 4, 4, 1, false, true},
        {"alpha additive", Format::A8R8G8B8, 32, Format::A8R8G8B8, TextureFilter::Point,
         TextureAddress::Clamp, Blend::SrcAlpha, Blend::One, TextureOp::Modulate, 4, 4, 1, false, true},
        {"texture without alpha", Format::A8R8G8B8, 32, Format::X8R8G8B8, TextureFilter::Point,
         TextureAddress::Clamp, Blend::SrcAlpha, Blend::InvSrcAlpha, TextureOp::Modulate, 4, 4, 1, false,
         true},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(Draw(k, false) == Draw(k, true)) << k.name;
}

namespace
{

// Narrow rectangles, one texel a pixel, as glyph cells are.
struct StripCase
{
    const char* name;
    Format target;
    uint32_t textureSize; // 0: no texture; 1: one texel
    TextureOp op;
    Blend src, dst;
    float alpha; // of the diffuse colour
    float shade; // its green, and half that its blue (red is 1): 1 is white, 0 pure red
    TextureFilter filter = TextureFilter::Point;
    // A four-bit ColorWriteEnable mask; 0xF writes every channel.
    uint32_t writeMask = 0xF;
    float nudge = 0; // texels added to every v, to land rows between sub-texels
    Format textureFormat = Format::A8R8G8B8;
    bool rewrite = false; // drawn again after the texture is locked and its texels moved a column
};

// Clear rows, clear words, clear texels with colour, opaque ones and ones in
// between, in runs of several lengths.
uint32_t StripTexel(uint32_t x, uint32_t y)
{
    // The checks run in order, so the first match wins. Columns where x mod 8 is 5, and columns
    // below 16 on rows where y mod 7 is 2, get a clear texel that still carries colour.
    if (x % 8 == 5 || (y % 7 == 2 && x < 16)) return 0x00808080u; // clear groups at odd columns
    const uint32_t colour = (x * 53 + y * 17) * 2654435761u & 0x00FFFFFFu;
    // All-zero words fill rows where y mod 5 is 3, plus a diagonal pattern.
    if (y % 5 == 3 || (x / 3 + y) % 4 == 0) return 0;
    // The masked colour has no alpha byte, so these are clear texels with colour.
    if ((x / 2 + y) % 3 == 0) return colour;
    // The remaining texels are opaque where (x + y) mod 4 is 1, and otherwise part-transparent at
    // alpha 0x61.
    return colour | ((x + y) % 4 == 1 ? 0xFF000000u : 0x61000000u);
}

// Rectangles 1 to 9, 13 and 30 pixels wide at odd and even columns, one
// crossing a tile's edge.
std::vector<uint32_t> DrawStrips(const StripCase& k, bool general)
{
    Canvas c(96, 80, 1, k.target);
    ClearWithStrayAlpha(c, k.target);
    // The strips always use clamp addressing.
    SetStates(c, k.src, k.dst, k.op, k.filter, TextureAddress::Clamp, general);
    c->SetRenderState(RenderState::ColorWriteEnable, k.writeMask);
    Ref<Texture> t;
    if (k.textureSize)
        t = c.MakeTexture(
            k.textureSize, k.textureSize, 1,
            [&k](uint32_t x, uint32_t y, uint32_t)
            { return k.textureSize == 1 ? 0x9960C030u : StripTexel(x, y); },
            k.textureFormat);
    c->SetTexture(0, t.Get());
    c->SetTransform(TransformType::World, rastertest::ScreenToClip(96, 80));
    const float texels = float(k.textureSize ? k.textureSize : 1);
    const float shade = k.shade;
    std::vector<SpriteVertex> v;
    auto quad = [&](float left, float top, float width, float height, float s, float tt)
    {
        // Gives one texel per pixel: s and t grow with dx and dy, offset by half a texel. nudge
        // shifts the v of every row by the same amount.
        auto at = [&](float dx, float dy)
        {
            return SpriteVertex{left + dx,
                                top + dy,
                                1.0f,
                                shade,
                                shade * 0.5f,
                                k.alpha,
                                (s + dx + 0.5f) / texels,
                                (tt + dy + 0.5f + k.nudge) / texels};
        };
        for (auto [dx, dy] : {std::pair{0.0f, 0.0f},
                              {0.0f, height},
                              {width, height},
                              {0.0f, 0.0f},
                              {width, height},
                              {width, 0.0f}})
            v.push_back(at(dx, dy));
    };
    // For width w the left edge is 1 + 10(w - 1) + w mod 2. Width 1 starts at 2, width 2 at 11,
    // and width 9 at 82, ending at 91. The top follows w mod 4, and s takes w mod 5, so strips
    // start at different texel columns.
    for (int w = 1; w <= 9; ++w)
        quad(float(1 + (w - 1) * 10 + w % 2), float(3 + w % 4), float(w), 7, float(w % 5), float(w));
    // Then rectangles 13, 30 and 17 pixels wide, taller than the first ones and starting from
    // other texel offsets.
    quad(3, 30, 13, 9, 2, 4);
    quad(51, 33, 30, 11, 1, 0);
    quad(5, 50, 17, 12, 3, 13);
    c.DrawSprites(PrimitiveType::TriangleList, v);
    // Without rewrite the single draw is compared. With it, the texture is rewritten and drawn
    // again over the first result, so the second draw must sample the new texels rather than any
    // kept from the first draw.
    if (!k.rewrite) return c.Pixels();
    LockedRect locked;
    EXPECT_EQ(t->LockRect(0, locked, nullptr, 0), Result::Ok);
    // Bytes per texel in the texture's format, used to step along each locked row; rows are
    // stepped by pitch.
    const uint32_t size = GetFormatInfo(k.textureFormat).bytesPerPixel;
    // Each texel takes the StripTexel value one column to its right, encoded into the texture's
    // format.
    for (uint32_t y = 0; y < k.textureSize; ++y)
        for (uint32_t x = 0; x < k.textureSize; ++x)
            EncodeColor(k.textureFormat, ArgbToColor(StripTexel(x + 1, y)),
                        locked.bits + size_t(y) * size_t(locked.pitch) + x * size);
    EXPECT_EQ(t->UnlockRect(0), Result::Ok);
    // The same vertices are drawn again over the first result.
    c.DrawSprites(PrimitiveType::TriangleList, v);
    return c.Pixels();
}

} // namespace

// Every width a glyph cell may have, each kind of span and rectangle routine
// (texels, texels times a colour, one texel, no texture) and every fused blend:
// the same bytes as the general routine.
TEST(RasterFastPaths, NarrowRectanglesGiveTheBytesOfTheGeneralRoutine)
{
    const auto a8 = Format::A8R8G8B8, x8 = Format::X8R8G8B8, a4 = Format::A4R4G4B4;
    const auto modulate = TextureOp::Modulate, select = TextureOp::SelectArg1,
               diffuse = TextureOp::SelectArg2;
    // Unset members take their defaults: point filter, all channels, no nudge, A8R8G8B8 and a
    // single draw. A nudge of 1/512 or 1/2048 of a texel moves rows just off the texel grid, and
    // 0.25 moves them a quarter texel.
    const StripCase cases[] = {
        {"alpha, coloured", x8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.8f, 0.6f},
        {"alpha, white", a8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 1.0f, 1.0f},
        {"alpha, pure colour", x8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 1.0f, 0.0f},
        {"alpha, pure colour, clear", a8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.0f, 0.0f},
        {"alpha, clear colour", x8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.0f, 0.6f},
        {"alpha, filtered", a8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.5f, 0.6f,
         TextureFilter::Linear},
        {"premultiplied, pure colour", x8, 32, modulate, Blend::One, Blend::InvSrcAlpha, 1.0f, 0.0f},
        {"texels alone", x8, 32, select, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.3f, 0.6f},
        {"premultiplied", a8, 32, modulate, Blend::One, Blend::InvSrcAlpha, 0.9f, 0.6f},
        {"additive", x8, 32, select, Blend::One, Blend::One, 1.0f, 0.6f},
        {"alpha additive", a8, 32, modulate, Blend::SrcAlpha, Blend::One, 0.7f, 0.6f},
        {"replace", x8, 32, modulate, Blend::One, Blend::Zero, 0.7f, 0.6f},
        {"one texel", x8, 1, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.75f, 0.6f},
        {"panel", x8, 0, diffuse, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.75f, 0.6f},
        {"panel, opaque", a8, 0, diffuse, Blend::SrcAlpha, Blend::InvSrcAlpha, 1.0f, 0.6f},
        {"panel, premultiplied", a8, 0, diffuse, Blend::One, Blend::InvSrcAlpha, 0.4f, 0.6f},
        {"panel, additive", x8, 0, diffuse, Blend::SrcAlpha, Blend::One, 0.4f, 0.6f},
        {"write mask", x8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.8f, 0.6f,
         TextureFilter::Point, 0x5},
        {"rows half a sub-texel off", x8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.8f, 0.6f,
         TextureFilter::Point, 0xF, 1.0f / 512},
        {"rows just off a sub-texel", a8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.8f, 0.6f,
         TextureFilter::Point, 0xF, 1.0f / 2048},
        {"rows off centre, filtered", a8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.8f, 0.6f,
         TextureFilter::Linear, 0xF, 0.25f},
        // Texels decoded from a block format, and decoded again after a lock.
        {"decoded, alpha, coloured", x8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.8f, 0.6f,
         TextureFilter::Point, 0xF, 0, a4},
        {"decoded, alpha, white", a8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 1.0f, 1.0f,
         TextureFilter::Point, 0xF, 0, a4},
        {"decoded, texels alone", x8, 32, select, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.3f, 0.6f,
         TextureFilter::Point, 0xF, 0, a4},
        {"decoded, alpha additive", a8, 32, modulate, Blend::SrcAlpha, Blend::One, 0.7f, 0.6f,
         TextureFilter::Point, 0xF, 0, a4},
        {"decoded, premultiplied", x8, 32, modulate, Blend::One, Blend::InvSrcAlpha, 0.9f, 0.6f,
         TextureFilter::Point, 0xF, 0, a4},
        {"decoded, filtered", x8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.5f, 0.6f,
         TextureFilter::Linear, 0xF, 0, a4},
        {"decoded, width not of whole bytes", x8, 36, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.8f,
         0.6f, TextureFilter::Point, 0xF, 0, a4},
        {"decoded, locked and rewritten", x8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.8f, 0.6f,
         TextureFilter::Point, 0xF, 0, a4, true},
        {"decoded, locked and rewritten, additive", x8, 32, select, Blend::SrcAlpha, Blend::One, 1.0f, 1.0f,
         TextureFilter::Point, 0xF, 0, a4, true},
        {"in place, locked and rewritten", x8, 32, modulate, Blend::SrcAlpha, Blend::InvSrcAlpha, 0.8f, 0.6f,
         TextureFilter::Point, 0xF, 0, a8, true},
    };
    // Each case is drawn once through the fused routines and once through the general one.
    for (const StripCase& k : cases)
        EXPECT_TRUE(DrawStrips(k, false) == DrawStrips(k, true)) << k.name;
}

} // namespace gfx
