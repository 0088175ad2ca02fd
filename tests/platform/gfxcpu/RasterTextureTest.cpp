// Sampling: address modes, filters, mip levels chosen by the level of detail,
// texture formats (block formats decoded once per level, again after a lock),
// cube and volume textures, texture transforms and coordinate sources.
#include "RasterTestSupport.h"

#include "platform/gfx/BlockCodec.h"
#include "platform/gfx/ColorCodec.h"
#include "platform/gfx/FormatInfo.h"

#include <cmath>

namespace gfx
{
using rastertest::Canvas;

namespace
{

// Four distinct colours, one per texel of a four-texel row, so a pixel's colour names the texel
// that was sampled; kBorder matches none of them, so a border result cannot pass for a texel.
constexpr uint32_t kTexels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
constexpr uint32_t kBorder = 0xFF123456u;

// A rectangle whose every pixel samples coordinates (u, v).
void Fill(Canvas& c, float u, float v, float w = 8, float h = 8)
{
    // All four corners carry the same (u, v), so interpolation leaves every pixel of the w by h
    // rectangle at that one coordinate and the coordinates never change across it; the default 8
    // by 8 covers the whole 8x8 canvas used here.
    c.Draw(PrimitiveType::TriangleStrip, {{0, 0, 0, 1, 0xFFFFFFFF, u, v},
                                          {w, 0, 0, 1, 0xFFFFFFFF, u, v},
                                          {0, h, 0, 1, 0xFFFFFFFF, u, v},
                                          {w, h, 0, 1, 0xFFFFFFFF, u, v}});
}

// The texture alone, no depth test.
void SelectTexture(Canvas& c)
{
    // Depth testing is off so each of the many redraws over the same rectangle lands whatever was
    // drawn before; SelectArg1 for colour and alpha makes the pixel the sampled texel rather than
    // a mix with the white vertex colour.
    c->SetRenderState(RenderState::ZEnable, 0);
    c->SetTextureStageState(0, TextureStageState::ColorOp, uint32_t(TextureOp::SelectArg1));
    c->SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(TextureOp::SelectArg1));
}

} // namespace

TEST(RasterTextures, AddressModesMapCoordinatesOutsideTheTexture)
{
    // One coordinate u and, for each address mode, the texel of the four-texel row it must land
    // on; a texel is floor(u' * 4) once the mode has mapped u to u'.
    struct Case
    {
        float u;
        int wrap, mirror, clamp, border, mirrorOnce; // texel of a four-texel row, -1 for the border
    };
    // Worked: at u = 1.6, wrap keeps 0.6 (texel 2), mirror reflects to 2 - 1.6 = 0.4 (texel 1),
    // clamp stops at the last texel 3, border leaves the texture, and mirror once reflects and
    // then clamps (texel 3). At u = -1.3, wrap gives 0.7 (texel 2), mirror also 0.7, and mirror
    // once clamps 1.3 to texel 3.
    const Case cases[] = {
        {0.1f, 0, 0, 0, 0, 0},  {0.9f, 3, 3, 3, 3, 3},   {1.1f, 0, 3, 3, -1, 3},  {1.6f, 2, 1, 3, -1, 3},
        {2.3f, 1, 1, 3, -1, 3}, {-0.1f, 3, 0, 0, -1, 0}, {-0.6f, 1, 2, 0, -1, 2}, {-1.3f, 2, 2, 0, -1, 3},
    };
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    Ref<Texture> t = c.MakeTexture(4, 1, 1, [](uint32_t x, uint32_t, uint32_t) { return kTexels[x]; });
    c->SetTexture(0, t.Get());
    SelectTexture(c);
    c->SetSamplerState(0, SamplerState::BorderColor, kBorder);
    // The modes are listed in the order of the fields of Case, so expected[m] is the answer for
    // modes[m].
    const TextureAddress modes[] = {TextureAddress::Wrap, TextureAddress::Mirror, TextureAddress::Clamp,
                                    TextureAddress::Border, TextureAddress::MirrorOnce};
    for (const Case& k : cases)
    {
        const int expected[] = {k.wrap, k.mirror, k.clamp, k.border, k.mirrorOnce};
        for (int m = 0; m < 5; ++m)
        {
            // Only U is addressed differently; v = 0.5 lies inside the one-texel-high row whatever
            // AddressV holds.
            c->SetSamplerState(0, SamplerState::AddressU, uint32_t(modes[m]));
            Fill(c, k.u, 0.5f);
            // A negative entry stands for the border colour set above, which only the Border mode
            // reaches.
            const uint32_t want = expected[m] < 0 ? kBorder : kTexels[expected[m]];
            EXPECT_EQ(c.Pixel(4, 4), want) << "u " << k.u << " mode " << m + 1;
        }
    }
}

TEST(RasterTextures, LinearFilteringBlendsTheFourNearestTexels)
{
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    // A 2x2 texture whose only white texel is (1, 1); texel centres sit at 0.25 and 0.75 on each
    // axis.
    Ref<Texture> t = c.MakeTexture(2, 2, 1,
                                   [](uint32_t x, uint32_t y, uint32_t)
                                   { return x == 1 && y == 1 ? 0xFFFFFFFFu : 0xFF000000u; });
    c->SetTexture(0, t.Get());
    SelectTexture(c);
    // The coordinates are constant over the rectangle, so the sampler magnifies and the mag filter
    // decides; with point filtering none of the blends below could appear.
    c->SetSamplerState(0, SamplerState::MagFilter, uint32_t(TextureFilter::Linear));
    c->SetSamplerState(0, SamplerState::AddressU, uint32_t(TextureAddress::Clamp));
    c->SetSamplerState(0, SamplerState::AddressV, uint32_t(TextureAddress::Clamp));
    Fill(c, 0.25f, 0.25f); // a texel centre: exact
    EXPECT_EQ(c.Pixel(1, 1), 0xFF000000u);
    Fill(c, 0.75f, 0.75f);
    EXPECT_EQ(c.Pixel(1, 1), 0xFFFFFFFFu);
    Fill(c, 0.5f, 0.75f); // half way along u
    // Worked: v = 0.75 is exactly row 1, and u = 0.5 is half way between black (0, 1) and white
    // (1, 1): 255 / 2 = 127.5, expected as 0x80.
    EXPECT_EQ(c.Pixel(1, 1), 0xFF808080u);
    Fill(c, 0.5f, 0.5f); // a quarter of white
    // At (0.5, 0.5) all four texels weigh a quarter and only one is white: 255 / 4 = 63.75,
    // expected as 0x40.
    EXPECT_EQ(c.Pixel(1, 1), 0xFF404040u);
}

TEST(RasterTextures, TheLevelOfDetailChoosesTheMipLevel)
{
    // A 32x32 texture whose level l is one colour; a rectangle of 32 / 2^k pixels
    // showing the whole texture needs level k.
    const uint32_t colours[] = {0xFF000010u, 0xFF000020u, 0xFF000030u, 0xFF000040u, 0xFF000050u, 0xFF000060u};
    Canvas c(32, 32, 1, Format::A8R8G8B8);
    // A level count of 0 asks for the whole chain: 32, 16, 8, 4, 2 and 1 texels a side make the
    // six levels asserted next, and the generator paints each level in its own colour.
    Ref<Texture> t = c.MakeTexture(32, 32, 0, [&](uint32_t, uint32_t, uint32_t l) { return colours[l]; });
    ASSERT_EQ(t->GetLevelCount(), 6u);
    c->SetTexture(0, t.Get());
    SelectTexture(c);
    // Point mip filtering takes the single nearest level, so each sample shows exactly one of the
    // six colours.
    c->SetSamplerState(0, SamplerState::MipFilter, uint32_t(TextureFilter::Point));
    // Maps the whole texture onto a size by size square at the top left and returns its top-left
    // pixel; clearing first means a draw that misses that pixel reads 0, not the previous result.
    auto sample = [&](float size)
    {
        c.Clear(0);
        c.Draw(PrimitiveType::TriangleStrip, {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                              {size, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                              {0, size, 0, 1, 0xFFFFFFFF, 0, 1},
                                              {size, size, 0, 1, 0xFFFFFFFF, 1, 1}});
        return c.Pixel(0, 0);
    };
    for (uint32_t k = 0; k < 5; ++k)
        EXPECT_EQ(sample(float(32 >> k)), colours[k]) << "level " << k;
    // A 64-pixel square puts half a texel on each pixel, a negative level of detail, which stays
    // on the top level.
    EXPECT_EQ(sample(64), colours[0]) << "magnified";

    // The bias, passed as the bits of a float, adds one to the level of detail of the 32-pixel
    // square (0), giving level 1.
    c->SetSamplerState(0, SamplerState::MipmapLodBias, FloatBits(1.0f));
    EXPECT_EQ(sample(32), colours[1]) << "biased";
    c->SetSamplerState(0, SamplerState::MipmapLodBias, 0);
    // MaxMipLevel 2 makes level 2 the most detailed level the sampler may use, so a square that
    // asks for level 0 gets level 2; both states are reset afterwards so the cases below start
    // from level 0.
    c->SetSamplerState(0, SamplerState::MaxMipLevel, 2);
    EXPECT_EQ(sample(32), colours[2]) << "largest level allowed";
    c->SetSamplerState(0, SamplerState::MaxMipLevel, 0);

    // Between levels 1 and 2 (a rectangle of 16 / sqrt 2 pixels) the linear mip filter blends.
    c->SetSamplerState(0, SamplerState::MipFilter, uint32_t(TextureFilter::Linear));
    // Worked: 16 / sqrt 2 is about 11.3 pixels, 32 / 11.3 = 2^1.5, a level of detail of 1.5, half
    // way between 0x20 and 0x30; 0x28 is the exact blend and the range allows two steps of
    // rounding either way.
    const uint32_t blended = sample(16.0f / std::sqrt(2.0f)) & 0xFF;
    EXPECT_GE(blended, 0x26u);
    EXPECT_LE(blended, 0x2Au);
    c->SetSamplerState(0, SamplerState::MipFilter, uint32_t(TextureFilter::None));
    // With no mip filter the top level is used even where the level of detail is 3.
    EXPECT_EQ(sample(4), colours[0]) << "no mip filter: the top level";
}

TEST(RasterTextures, PerspectiveChoosesTheLevelPerQuad)
{
    // A floor receding into the distance: the levels grow with the distance and
    // the two pixels of a 2x2 quad always agree.
    const uint32_t colours[] = {0xFF000010u, 0xFF000020u, 0xFF000030u, 0xFF000040u, 0xFF000050u, 0xFF000060u};
    Canvas c(32, 32, 1, Format::A8R8G8B8);
    Ref<Texture> t = c.MakeTexture(32, 32, 0, [&](uint32_t, uint32_t, uint32_t l) { return colours[l]; });
    c->SetTexture(0, t.Get());
    SelectTexture(c);
    c->SetSamplerState(0, SamplerState::MipFilter, uint32_t(TextureFilter::Point));
    // Planar in depth: u / w and 1 / w are affine over the screen.
    c.Draw(PrimitiveType::TriangleStrip, {{0, 0, 0, 0.05f, 0xFFFFFFFF, 0, 0},
                                          {32, 0, 0, 0.05f, 0xFFFFFFFF, 160, 0},
                                          {0, 32, 0, 1, 0xFFFFFFFF, 0, 8},
                                          {32, 32, 0, 1, 0xFFFFFFFF, 8, 8}});
    // 0xFFFFFFFF marks that no row has been read yet; the first comparison then uses 0.
    uint32_t previous = 0xFFFFFFFF;
    // Rows run from the near bottom (1/w of 1) up to the far top (1/w of 0.05) in steps of two;
    // quads start at even rows and columns here, so (16, y), (17, y) and (16, y + 1) share a quad,
    // from rows 30 and 31 down to rows 2 and 3.
    for (uint32_t y = 30; y > 0; y -= 2)
    {
        const uint32_t level = c.Pixel(16, y);
        EXPECT_EQ(c.Pixel(17, y), level) << y;
        EXPECT_EQ(c.Pixel(16, y + 1), level) << y;
        // A farther row must never use a more detailed level than a nearer one; the low byte of
        // each colour grows with the level, 0x10 for level 0 up to 0x60.
        EXPECT_GE(level & 0xFF, previous == 0xFFFFFFFF ? 0 : previous & 0xFF) << y;
        previous = level;
    }
    // The last quad read, rows 2 and 3, must have left level 1 behind (blue above 0x20).
    EXPECT_GT(previous & 0xFF, 0x20u) << "the far rows use small levels";
}

TEST(RasterTextures, EveryFormatSamplesAsItsColourDecodes)
{
    const Format formats[] = {Format::A8R8G8B8,   Format::X8R8G8B8, Format::R5G6B5,  Format::X1R5G5B5,
                              Format::A1R5G5B5,   Format::A4R4G4B4, Format::A8,      Format::L8,
                              Format::A8L8,       Format::A8B8G8R8, Format::G16R16,  Format::A16B16G16R16,
                              Format::L16,        Format::R16F,     Format::G16R16F, Format::A32B32G32R32F,
                              Format::A2R10G10B10};
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    SelectTexture(c);
    for (Format f : formats)
    {
        Ref<Texture> t;
        // Each format gets a 1x1 managed texture whose bytes are written directly through
        // Level(0)->Bytes(), without a lock.
        ASSERT_EQ(c->CreateTexture(1, 1, 1, 0, f, Pool::Managed, t), Result::Ok) << int(f);
        uint8_t* p = t->Level(0)->Bytes();
        // The colour is encoded into the format and decoded back, so the expected value carries
        // the rounding, lost channels and defaults the format imposes: the sampler must agree with
        // DecodeColor, not with the original colour.
        EncodeColor(f, ArgbToColor(0x80C04020u), p);
        if (f == Format::X8R8G8B8) p[3] = 0x12; // whatever the unused byte holds, alpha is one
        ColorValue expected;
        DecodeColor(f, p, expected);
        if (f == Format::X8R8G8B8) expected.a = 1;
        c->SetTexture(0, t.Get());
        Fill(c, 0.5f, 0.5f);
        // The render target is A8R8G8B8, so the expected colour goes through the same conversion
        // to 32-bit ARGB as the pixel.
        EXPECT_EQ(c.Pixel(2, 2), ColorToArgb(expected)) << int(f);
    }
}

TEST(RasterTextures, BlockFormatsDecodeOncePerLevelAndAgainAfterALock)
{
    // One 4x4 block per format; each texel of the rectangle shows a texel.
    const uint8_t dxt1[8] = {0x00, 0xF8, 0x1F, 0x00, 0x1B, 0x6C, 0xB1, 0xE4};
    const uint8_t dxt5[16] = {0xFF, 0x10, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24,
                              0xE0, 0x07, 0x1F, 0x00, 0x00, 0x55, 0xAA, 0xFF};
    const uint8_t dxt3[16] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                              0x00, 0xF8, 0xE0, 0x07, 0xE4, 0xE4, 0x1B, 0x1B};
    const uint8_t ati1[8] = {0x20, 0xD0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24};
    const uint8_t ati2[16] = {0x20, 0xD0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24,
                              0xF0, 0x10, 0xB6, 0x6D, 0xDB, 0xB6, 0x6D, 0xDB};
    struct Case
    {
        Format format;
        const uint8_t* block;
    };
    // DXT2 reuses the DXT3 block and DXT4 the DXT5 block, as each pair shares a block layout; the
    // expected texels come from the reference decoder for each format.
    for (const Case& k : {Case{Format::DXT1, dxt1}, Case{Format::DXT3, dxt3}, Case{Format::DXT5, dxt5},
                          Case{Format::DXT2, dxt3}, Case{Format::DXT4, dxt5}, Case{Format::ATI1, ati1},
                          Case{Format::ATI2, ati2}})
    {
        Canvas c(4, 4, 1, Format::A8R8G8B8);
        SelectTexture(c);
        Ref<Texture> t;
        // A 4x4 texture is exactly one block.
        ASSERT_EQ(c->CreateTexture(4, 4, 1, 0, k.format, Pool::Managed, t), Result::Ok);
        // The block size comes from the format table, so each copy moves one block's bytes.
        const uint32_t bytes = GetFormatInfo(k.format).blockBytes;
        std::memcpy(t->Level(0)->Bytes(), k.block, bytes);
        c->SetTexture(0, t.Get());
        // The rectangle maps coordinates 0..1 onto 4x4 pixels, one texel a pixel, so pixel (i % 4,
        // i / 4) shows texel i in row order.
        c.Draw(PrimitiveType::TriangleStrip, {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                              {4, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                              {0, 4, 0, 1, 0xFFFFFFFF, 0, 1},
                                              {4, 4, 0, 1, 0xFFFFFFFF, 1, 1}});
        uint32_t expected[16];
        // The expected texels come from DecodeBlockArgb, the shared block decoder, rather than
        // from fixed colours.
        DecodeBlockArgb(k.format, k.block, expected);
        for (uint32_t i = 0; i < 16; ++i)
            EXPECT_EQ(c.Pixel(i % 4, i / 4), expected[i]) << int(k.format) << " texel " << i;

        // New bytes through a lock: the next draw decodes them.
        LockedRect locked;
        // Level 0 is locked whole (no rectangle) and its block overwritten with zeros; since each
        // level is decoded once, the unlock must make the next draw decode the new bytes instead
        // of showing the old texels.
        ASSERT_EQ(t->LockRect(0, locked, nullptr, 0), Result::Ok);
        std::memset(locked.bits, 0, bytes);
        t->UnlockRect(0);
        uint8_t zeros[16] = {};
        DecodeBlockArgb(k.format, zeros, expected);
        c.Draw(PrimitiveType::TriangleStrip, {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                              {4, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                              {0, 4, 0, 1, 0xFFFFFFFF, 0, 1},
                                              {4, 4, 0, 1, 0xFFFFFFFF, 1, 1}});
        // Pixel (2, 2) is texel 10, row 2 and column 2, of the new block.
        EXPECT_EQ(c.Pixel(2, 2), expected[10]) << int(k.format) << " after the lock";
    }
}

namespace
{

// Pre-transformed position (x, y, z, 1/w) then three texture coordinates, 28 bytes, matching the
// offsets 0 and 16 of kCoordLayout.
struct CoordVertex
{
    float x, y, z, rhw;
    float u, v, w;
};

// No colour element: a position and a three-component coordinate, which cube and volume textures
// read as a direction or as (u, v, w).
const VertexElement kCoordLayout[] = {
    {0, 0, uint8_t(DeclType::Float4), 0, uint8_t(DeclUsage::PositionT), 0},
    {0, 16, uint8_t(DeclType::Float3), 0, uint8_t(DeclUsage::TexCoord), 0},
    kDeclEnd,
};

// Like Fill, but with three coordinates: each call builds and sets its own declaration, then draws
// an 8x8 rectangle whose every pixel samples (u, v, w).
void FillWith(Canvas& c, float u, float v, float w)
{
    Ref<VertexDeclaration> decl;
    c->CreateVertexDeclaration(kCoordLayout, decl);
    c->SetVertexDeclaration(decl.Get());
    const CoordVertex quad[4] = {
        {0, 0, 0, 1, u, v, w}, {8, 0, 0, 1, u, v, w}, {0, 8, 0, 1, u, v, w}, {8, 8, 0, 1, u, v, w}};
    EXPECT_EQ(c->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(CoordVertex)), Result::Ok);
}

} // namespace

TEST(RasterTextures, CubeTexturesPickTheFaceTheDirectionPointsAt)
{
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    SelectTexture(c);
    Ref<CubeTexture> cube;
    // Edge 2 and one level: each face holds 2x2 texels.
    ASSERT_EQ(c->CreateCubeTexture(2, 1, 0, Format::A8R8G8B8, Pool::Managed, cube), Result::Ok);
    for (uint32_t face = 0; face < 6; ++face)
    {
        Surface& s = *cube->Level(CubeFace(face), 0);
        for (uint32_t i = 0; i < 4; ++i)
        {
            // The red byte holds the face and the blue byte the texel index, so one pixel tells
            // both; texel i sits at row i / 2, column i % 2.
            const uint32_t v = 0xFF000000u | face << 16 | i; // face and texel
            std::memcpy(s.Bytes() + (i / 2) * s.Pitch() + (i % 2) * 4, &v, 4);
        }
    }
    c->SetTexture(0, cube.Get());
    struct Case
    {
        float x, y, z;
        uint32_t face, texel;
    };
    // Worked: for (1, 0.4, 0.4) x has the largest magnitude and is positive, face 0, where (-z,
    // -y) / |x| = (-0.4, -0.4) maps to (0.3, 0.3), the top-left texel 0. For (0.3, 0.4, -1) the
    // face is -z (5), where (-x, -y) / |z| gives (0.35, 0.3), texel 0 again.
    for (const Case& k : {Case{1, 0.4f, 0.4f, 0, 0}, Case{-1, -0.4f, 0.4f, 1, 3}, Case{0.3f, 1, 0.4f, 2, 3},
                          Case{0.3f, -1, 0.4f, 3, 1}, Case{0.3f, -0.4f, 1, 4, 3}, Case{0.3f, 0.4f, -1, 5, 0}})
    {
        // u, v and w carry the direction x, y and z.
        FillWith(c, k.x, k.y, k.z);
        EXPECT_EQ(c.Pixel(3, 3), 0xFF000000u | k.face << 16 | k.texel) << k.x << " " << k.y << " " << k.z;
    }
}

TEST(RasterTextures, VolumeTexturesSampleTheSliceOfTheThirdCoordinate)
{
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    SelectTexture(c);
    Ref<VolumeTexture> volume;
    // One texel in each of four slices, one level.
    ASSERT_EQ(c->CreateVolumeTexture(1, 1, 4, 1, 0, Format::A8R8G8B8, Pool::Managed, volume), Result::Ok);
    for (uint32_t z = 0; z < 4; ++z)
    {
        // Slice z holds blue z * 0x40, written z slice pitches into the level.
        const uint32_t v = 0xFF000000u | (z * 0x40);
        std::memcpy(volume->Level(0)->Bytes() + z * volume->Level(0)->SlicePitch(), &v, 4);
    }
    c->SetTexture(0, volume.Get());
    for (uint32_t z = 0; z < 4; ++z)
    {
        // (z + 0.5) / 4 is the centre of slice z: 0.125, 0.375, 0.625 or 0.875.
        FillWith(c, 0.5f, 0.5f, (float(z) + 0.5f) / 4);
        EXPECT_EQ(c.Pixel(2, 2), 0xFF000000u | (z * 0x40)) << z;
    }
    c->SetSamplerState(0, SamplerState::MagFilter, uint32_t(TextureFilter::Linear));
    c->SetSamplerState(0, SamplerState::AddressW, uint32_t(TextureAddress::Clamp));
    // Worked: w = 0.5 lies half way between the centres of slices 1 (0.375) and 2 (0.625), so the
    // linear filter gives (0x40 + 0x80) / 2 = 0x60.
    FillWith(c, 0.5f, 0.5f, 0.5f); // between slices 1 and 2
    EXPECT_EQ(c.Pixel(2, 2), 0xFF000060u);
}

TEST(RasterTextures, TextureTransformsAndProjection)
{
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    Ref<Texture> t = c.MakeTexture(4, 1, 1, [](uint32_t x, uint32_t, uint32_t) { return kTexels[x]; });
    c->SetTexture(0, t.Get());
    SelectTexture(c);
    Matrix4 shift; // two-component coordinates take their translation from the third row
    // With the rest of the matrix the identity, m[8] is row 2, column 0, so a coordinate (u, v, 1)
    // becomes (u + 0.5, v).
    shift.m[8] = 0.5f;
    c->SetTransform(TransformType::Texture0, shift);
    // Pre-transformed vertices ignore texture transforms.
    Fill(c, 0.1f, 0.5f);
    // u = 0.1 reads texel 0, the coordinate as given.
    EXPECT_EQ(c.Pixel(2, 2), kTexels[0]);

    // Through the fixed-function transforms: clip-space vertices with coordinates.
    struct Vertex
    {
        float x, y, z, u, v;
    };
    // Untransformed positions: three floats at 0 and a two-float coordinate at 12, matching the 20
    // bytes of Vertex.
    const VertexElement layout[] = {
        {0, 0, uint8_t(DeclType::Float3), 0, uint8_t(DeclUsage::Position), 0},
        {0, 12, uint8_t(DeclType::Float2), 0, uint8_t(DeclUsage::TexCoord), 0},
        kDeclEnd,
    };
    Ref<VertexDeclaration> decl;
    c->CreateVertexDeclaration(layout, decl);
    c->SetVertexDeclaration(decl.Get());
    auto draw = [&c](float u)
    {
        // The quad spans clip space -1..1 on both axes at depth 0.5; every vertex carries the same
        // (u, 0.5).
        const Vertex quad[4] = {
            {-1, 1, 0.5f, u, 0.5f}, {1, 1, 0.5f, u, 0.5f}, {-1, -1, 0.5f, u, 0.5f}, {1, -1, 0.5f, u, 0.5f}};
        EXPECT_EQ(c->DrawPrimitiveUP(PrimitiveType::TriangleStrip, 2, quad, sizeof(Vertex)), Result::Ok);
    };
    // Count 2, the two-component path: u = 0.1 becomes 0.6, texel 2.
    c->SetTextureStageState(0, TextureStageState::TextureTransformFlags, 2);
    draw(0.1f);
    EXPECT_EQ(c.Pixel(2, 2), kTexels[2]);
    // Projected: (u, v, 1) divided by its third component, here 0.5 by a scale.
    Matrix4 halve;
    halve.m[10] = 0.5f;
    c->SetTransform(TransformType::Texture0, halve);
    // Count 3 with 0x100 for projection: halve leaves u = 0.2 and makes the third component 0.5,
    // so 0.2 / 0.5 = 0.4, texel 1.
    c->SetTextureStageState(0, TextureStageState::TextureTransformFlags, 3 | 0x100);
    draw(0.2f);
    EXPECT_EQ(c.Pixel(2, 2), kTexels[1]);
}

TEST(RasterTextures, ARenderTargetTextureShowsWhatWasDrawnIntoIt)
{
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    Ref<Texture> target;
    // A 4x4 R5G6B5 render-target texture in the default pool.
    ASSERT_EQ(c->CreateTexture(4, 4, 1, Usage::RenderTarget, Format::R5G6B5, Pool::Default, target),
              Result::Ok);
    Ref<Surface> level, back;
    target->GetSurfaceLevel(0, level);
    // The back buffer is fetched before switching targets so the sampling draw can go back to it.
    c->GetRenderTarget(0, back);
    c->SetRenderTarget(0, level.Get());
    c.Clear(0xFF00FF00u);
    c.Rect(0, 0, 2, 4, 0xFFFF0000u);
    c->SetRenderTarget(0, back.Get());
    c->SetTexture(0, target.Get());
    SelectTexture(c);
    c.Clear(0);
    // Worked: the 4x4 texture spread over 8x8 pixels puts two pixels on a texel, so (1, 1) reads
    // texel (0, 0), red, and (6, 6) reads texel (3, 3), green; these pure colours are expected
    // back exactly through 5:6:5, opaque.
    c.Draw(PrimitiveType::TriangleStrip, {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0},
                                          {8, 0, 0, 1, 0xFFFFFFFF, 1, 0},
                                          {0, 8, 0, 1, 0xFFFFFFFF, 0, 1},
                                          {8, 8, 0, 1, 0xFFFFFFFF, 1, 1}});
    EXPECT_EQ(c.Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(c.Pixel(6, 6), 0xFF00FF00u);
}

TEST(RasterTextures, ATextureOfOneColourSamplesItsColourUntilATexelChanges)
{
    constexpr uint32_t kOne = 0x80336699u;
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    Ref<Texture> t = c.MakeTexture(4, 4, 1, [](uint32_t, uint32_t, uint32_t) { return kOne; });
    c->SetTexture(0, t.Get());
    SelectTexture(c);
    c->SetSamplerState(0, SamplerState::BorderColor, kBorder);
    // Linear filtering for both magnify and minify, so every sample blends neighbours; a texture
    // of one colour must still give kOne exactly.
    for (auto state : {SamplerState::MagFilter, SamplerState::MinFilter})
        c->SetSamplerState(0, state, uint32_t(TextureFilter::Linear));
    // Address modes as the numbers 1 to 5; only the one equal to Border may differ from kOne, and
    // only for u outside 0..1.
    for (uint32_t mode = 1; mode <= 5; ++mode)
        for (float u : {0.3f, 1.7f, -2.2f})
        {
            c->SetSamplerState(0, SamplerState::AddressU, mode);
            Fill(c, u, 0.5f);
            const bool outside = u < 0 || u > 1;
            // Worked: u = 1.7 with Border lies wholly past the texture, so every filtered texel is
            // the border colour; with Wrap it reads 0.7 and with Clamp the last texel, both kOne.
            EXPECT_EQ(c.Pixel(4, 4), outside && mode == uint32_t(TextureAddress::Border) ? kBorder : kOne)
                << "u " << u << " mode " << mode;
        }

    // One texel changed through a lock: its neighbours now blend with it.
    c->SetSamplerState(0, SamplerState::AddressU, uint32_t(TextureAddress::Clamp));
    LockedRect locked;
    ASSERT_EQ(t->LockRect(0, locked, nullptr, 0), Result::Ok);
    const uint32_t other = 0xFF000000u;
    // Byte offset 4 on row 0 is texel (1, 0), so the row pitch plays no part.
    std::memcpy(static_cast<uint8_t*>(locked.bits) + 4, &other, 4);
    t->UnlockRect(0);
    // Worked: u = 1.5 / 4 and v = 0.5 / 4 are the centre of texel (1, 0), so the linear filter
    // returns it unmixed.
    Fill(c, 1.5f / 4, 0.5f / 4);
    EXPECT_EQ(c.Pixel(4, 4), other);
    // u = 1 / 4 is the edge between texels 0 and 1, an even mix of kOne and black, which must
    // differ from kOne; a texture still taken as one colour would return kOne.
    Fill(c, 1.0f / 4, 0.5f / 4);
    EXPECT_NE(c.Pixel(4, 4), kOne);
}

} // namespace gfx
