// Blending against its formulas: every factor, every operation, separate alpha,
// the blend factor colour and the colour write mask, on the 32-bit targets and
// on targets of other formats.
#include "RasterTestSupport.h"

#include <cmath>

namespace gfx
{
using rastertest::Canvas;
using rastertest::Channels;
using rastertest::Split;

namespace
{

constexpr uint32_t kSource = 0x80C04020u; // drawn: alpha .5
constexpr uint32_t kDest = 0x40306090u;   // cleared first
constexpr uint32_t kBlendFactor = 0xA0102030u;

// Gives the factor for channel k (3 is alpha) from the split source and destination channels, each
// in 0..1. SrcAlphaSat gives 1 for alpha and min(source alpha, 1 - destination alpha) for each
// colour channel. Values not listed, such as the two both factors, return 0 and are skipped by the
// loop that uses this.
double FactorOf(Blend b, int k, const Channels& s, const Channels& d)
{
    const Channels f = Split(kBlendFactor);
    switch (b)
    {
    case Blend::Zero:
        return 0;
    case Blend::One:
        return 1;
    case Blend::SrcColor:
        return s[size_t(k)];
    case Blend::InvSrcColor:
        return 1 - s[size_t(k)];
    case Blend::SrcAlpha:
        return s[3];
    case Blend::InvSrcAlpha:
        return 1 - s[3];
    case Blend::DestAlpha:
        return d[3];
    case Blend::InvDestAlpha:
        return 1 - d[3];
    case Blend::DestColor:
        return d[size_t(k)];
    case Blend::InvDestColor:
        return 1 - d[size_t(k)];
    case Blend::SrcAlphaSat:
        return k == 3 ? 1 : std::min(s[3], 1 - d[3]);
    case Blend::BlendFactor:
        return f[size_t(k)];
    case Blend::InvBlendFactor:
        return 1 - f[size_t(k)];
    default:
        return 0;
    }
}

// Min and Max ignore both factors and compare the raw channels. Subtract and RevSubtract can go
// negative, which Expected clamps.
double Apply(BlendOp op, double s, double fs, double d, double fd)
{
    switch (op)
    {
    case BlendOp::Add:
        return s * fs + d * fd;
    case BlendOp::Subtract:
        return s * fs - d * fd;
    case BlendOp::RevSubtract:
        return d * fd - s * fs;
    case BlendOp::Min:
        return std::min(s, d);
    case BlendOp::Max:
        return std::max(s, d);
    }
    return 0;
}

struct Setting
{
    Blend src, dst;
    BlendOp op;
};

// The source is the vertex colour: no texture is bound, so the default first
// stage would take the alpha of the texture (opaque white) instead.
void DiffuseSource(Canvas& c)
{
    c->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
}

// Sets every blend state on each call because the canvas is reused between settings. A null alpha
// turns separate alpha blending off. The target is cleared to kDest, the 4x4 source rectangle is
// drawn over it, and pixel (1, 1) inside it is read back.
uint32_t Blended(Canvas& c, const Setting& colour, const Setting* alpha, uint32_t writeMask = 0xF)
{
    DiffuseSource(c);
    c->SetRenderState(RenderState::AlphaBlendEnable, 1);
    c->SetRenderState(RenderState::SrcBlend, uint32_t(colour.src));
    c->SetRenderState(RenderState::DestBlend, uint32_t(colour.dst));
    c->SetRenderState(RenderState::BlendOp, uint32_t(colour.op));
    c->SetRenderState(RenderState::SeparateAlphaBlendEnable, alpha != nullptr);
    if (alpha)
    {
        c->SetRenderState(RenderState::SrcBlendAlpha, uint32_t(alpha->src));
        c->SetRenderState(RenderState::DestBlendAlpha, uint32_t(alpha->dst));
        c->SetRenderState(RenderState::BlendOpAlpha, uint32_t(alpha->op));
    }
    c->SetRenderState(RenderState::BlendFactor, kBlendFactor);
    c->SetRenderState(RenderState::ColorWriteEnable, writeMask);
    c.Clear(kDest);
    c.Rect(0, 0, 4, 4, kSource);
    return c.Pixel(1, 1);
}

Channels Expected(const Setting& colour, const Setting& alpha, uint32_t writeMask)
{
    const Channels s = Split(kSource), d = Split(kDest);
    Channels out;
    for (int k = 0; k < 4; ++k)
    {
        // Without separate alpha, callers pass the colour setting as alpha too.
        const Setting& set = k == 3 ? alpha : colour;
        const double v =
            Apply(set.op, s[size_t(k)], FactorOf(set.src, k, s, d), d[size_t(k)], FactorOf(set.dst, k, s, d));
        // Mask bit 1 << k keeps colour channel k, and bit 8 keeps alpha. With mask 0x6, channels 1
        // and 2 are blended, while channel 0 and alpha keep the cleared destination.
        const uint32_t bit = k == 3 ? 8 : 1u << k;
        // Blended values outside 0..1 are clamped before the comparison.
        out[size_t(k)] = writeMask & bit ? std::clamp(v, 0.0, 1.0) : d[size_t(k)];
    }
    return out;
}

void ExpectBlendNear(uint32_t actual, const Channels& expected, double tolerance, const std::string& what)
{
    const Channels got = Split(actual);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[size_t(k)], expected[size_t(k)], tolerance) << what << " channel " << k;
}

} // namespace

TEST(RasterBlend, EveryFactorAndOperationFollowsItsFormula)
{
    Canvas c(4, 4, 1, Format::A8R8G8B8);
    for (uint32_t src = 1; src <= 15; ++src)
        for (uint32_t dst = 1; dst <= 15; ++dst)
        {
            if (src == 12 || src == 13 || dst == 12 || dst == 13) continue; // the "both" factors: below
            const Setting s{Blend(src), Blend(dst), BlendOp::Add};
            // The tolerance is one 8-bit step plus a small margin for rounding.
            ExpectBlendNear(Blended(c, s, nullptr), Expected(s, s, 0xF), 1.01 / 255,
                            "factors " + std::to_string(src) + " " + std::to_string(dst));
        }
    for (uint32_t op = 1; op <= 5; ++op)
    {
        const Setting s{Blend::SrcAlpha, Blend::DestColor, BlendOp(op)};
        ExpectBlendNear(Blended(c, s, nullptr), Expected(s, s, 0xF), 1.01 / 255, "op " + std::to_string(op));
    }
}

TEST(RasterBlend, BothFactorsSetTheDestinationToo)
{
    Canvas c(4, 4, 1, Format::A8R8G8B8);
    const Setting plain{Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add};
    // BothSrcAlpha replaces the destination factor too: the Zero passed is ignored, and the result
    // matches SrcAlpha with InvSrcAlpha. BothInvSrcAlpha likewise overrides the One passed.
    ExpectBlendNear(Blended(c, {Blend::BothSrcAlpha, Blend::Zero, BlendOp::Add}, nullptr),
                    Expected(plain, plain, 0xF), 1.01 / 255, "both");
    const Setting inverse{Blend::InvSrcAlpha, Blend::SrcAlpha, BlendOp::Add};
    ExpectBlendNear(Blended(c, {Blend::BothInvSrcAlpha, Blend::One, BlendOp::Add}, nullptr),
                    Expected(inverse, inverse, 0xF), 1.01 / 255, "both inverse");
}

TEST(RasterBlend, SeparateAlphaAndTheWriteMask)
{
    Canvas c(4, 4, 1, Format::A8R8G8B8);
    const Setting colour{Blend::SrcAlpha, Blend::InvSrcAlpha, BlendOp::Add};
    const Setting alpha{Blend::One, Blend::One, BlendOp::RevSubtract};
    ExpectBlendNear(Blended(c, colour, &alpha), Expected(colour, alpha, 0xF), 1.01 / 255, "separate");
    // 0x0 keeps the whole destination, 0x8 writes alpha only, and 0xB writes everything but
    // channel 2.
    for (uint32_t mask : {0x0u, 0x1u, 0x6u, 0x8u, 0xBu})
        ExpectBlendNear(Blended(c, colour, &alpha, mask), Expected(colour, alpha, mask), 1.01 / 255,
                        "mask " + std::to_string(mask));
}

TEST(RasterBlend, OtherTargetFormatsBlendInTheirOwnPrecision)
{
    struct Case
    {
        Format format;
        double tolerance; // one step of the format's colour channels
        bool alpha;
    };
    const Case cases[] = {
        {Format::A8B8G8R8, 1.01 / 255, true},      {Format::X8R8G8B8, 1.01 / 255, false},
        {Format::R5G6B5, 1.01 / 31, false},        {Format::A1R5G5B5, 1.01 / 31, false},
        {Format::A2R10G10B10, 1.01 / 255, false},  {Format::A16B16G16R16, 1.01 / 255, true},
        {Format::A16B16G16R16F, 1.01 / 255, true}, {Format::A32B32G32R32F, 1.01 / 255, true},
        {Format::G16R16F, 1.01 / 255, false},
    };
    for (const Case& k : cases)
    {
        // A fresh canvas each turn, with the new target bound in place of the canvas's own.
        Canvas c(4, 4, 1, Format::A8R8G8B8);
        Ref<Surface> target;
        ASSERT_EQ(c->CreateRenderTarget(4, 4, k.format, MultisampleType::None, 0, false, target), Result::Ok);
        c->SetRenderTarget(0, target.Get());
        DiffuseSource(c);
        c->SetRenderState(RenderState::AlphaBlendEnable, 1);
        c->SetRenderState(RenderState::SrcBlend, uint32_t(Blend::SrcAlpha));
        c->SetRenderState(RenderState::DestBlend, uint32_t(Blend::InvSrcAlpha));
        c.Clear(kDest);
        // The destination as the format keeps it (channels it lacks read as one).
        const Channels d = Split(rastertest::ReadPixel(*target, 1, 1));
        c.Rect(0, 0, 4, 4, kSource);
        const Channels got = Split(rastertest::ReadPixel(*target, 1, 1));
        const Channels s = Split(kSource);
        // Formats without an alpha channel are checked on their colour channels only.
        for (int ch = 0; ch < (k.alpha ? 4 : 3); ++ch)
        {
            const bool missing = k.format == Format::G16R16F && ch == 2;
            // Source-over blending with source alpha. The destination read back carries the
            // format's own rounding, so only the rounding of the final write is left to the
            // tolerance.
            const double expected = missing ? 1.0 : s[size_t(ch)] * s[3] + d[size_t(ch)] * (1 - s[3]);
            EXPECT_NEAR(got[size_t(ch)], expected, k.tolerance) << int(k.format) << " channel " << ch;
        }
    }
}

} // namespace gfx
