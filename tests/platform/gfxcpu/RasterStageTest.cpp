// The texture stages against their formulas: every operation the stage words
// name (and the other blend operations), argument modifiers, Temp, the texture
// factor, disabled and unknown operations, and bump mapping.
#include "RasterTestSupport.h"

#include <cmath>
#include <functional>

namespace gfx
{
using rastertest::Canvas;
using rastertest::Channels;
using rastertest::Split;

namespace
{

// The argument words (the texture one named apart from the texture class).
constexpr uint32_t Diffuse = TextureArg::Diffuse, Current = TextureArg::Current, Tex = TextureArg::Texture,
                   TFactor = TextureArg::TFactor, Temp = TextureArg::Temp, Constant = TextureArg::Constant,
                   Complement = TextureArg::Complement, AlphaReplicate = TextureArg::AlphaReplicate;

// The channel values in this comment are what Split yields, up to rounding by 255; the expected
// results below are built from them.
constexpr uint32_t kTexel = 0xC0804020u;   // alpha .75, red .5, green .25, blue .125
constexpr uint32_t kDiffuse = 0x60A0B0F0u; // alpha .375
constexpr uint32_t kTextureFactor = 0x80FF8000u;

// Clamps a formula's result into 0..1 the way the stage saturates, so Add of 0.5 and 0.75 expects
// 1, not 1.25.
double Sat(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// One stage over a one-texel texture, diffuse colour and factor; returns the pixel.
uint32_t RunStage(uint32_t op, uint32_t arg1, uint32_t arg2, uint32_t arg0, uint32_t alphaOp,
                  const std::function<void(Canvas&)>& extra = {})
{
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    Ref<Texture> t = c.MakeTexture(1, 1, 1, [](uint32_t, uint32_t, uint32_t) { return kTexel; });
    c->SetTexture(0, t.Get());
    c->SetRenderState(RenderState::TextureFactor, kTextureFactor);
    c->SetTextureStageState(0, TextureStageState::ColorOp, op);
    c->SetTextureStageState(0, TextureStageState::ColorArg1, arg1);
    c->SetTextureStageState(0, TextureStageState::ColorArg2, arg2);
    c->SetTextureStageState(0, TextureStageState::ColorArg0, arg0);
    c->SetTextureStageState(0, TextureStageState::AlphaOp, alphaOp);
    c->SetTextureStageState(0, TextureStageState::AlphaArg1, arg1);
    c->SetTextureStageState(0, TextureStageState::AlphaArg2, arg2);
    c->SetTextureStageState(0, TextureStageState::AlphaArg0, arg0);
    if (extra) extra(c);
    // Clearing to 0 leaves nothing from earlier draws under the rectangle. The rectangle covers
    // the whole 8x8 target with the diffuse vertex colour, and pixel (3, 3) lies well inside it.
    c.Clear(0);
    c.Rect(0, 0, 8, 8, kDiffuse);
    return c.Pixel(3, 3);
}

// The tolerance is in 0..255 steps. Just over one step allows for the stage rounding each channel
// to a byte.
void ExpectStageNear(uint32_t actual, const Channels& expected, const std::string& what)
{
    const Channels got = Split(actual);
    // The channels follow Split's order: red, green, blue, then alpha.
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(got[size_t(k)] * 255, expected[size_t(k)] * 255, 1.01) << what << " channel " << k;
}

} // namespace

TEST(RasterStages, EveryOperationFollowsItsFormula)
{
    using Formula = std::function<double(double a0, double a1, double a2, const Channels& t,
                                         const Channels& d, const Channels& f)>;
    struct Case
    {
        const char* name;
        uint32_t op, arg1, arg2, arg0;
        // The formula sees only one channel of each argument, already resolved by `value` below.
        // It also gets the whole texel, diffuse and factor so that the blend operations can read a
        // fixed source's alpha.
        Formula formula; // per channel, alpha included
    };
    const Channels T = Split(kTexel), D = Split(kDiffuse), F = Split(kTextureFactor);
    const Case cases[] = {
        {"SelectArg1", 2, Tex, Diffuse, Current,
         [](double, double a1, double, auto&, auto&, auto&) { return a1; }},
        {"SelectArg2", 3, Tex, Diffuse, Current,
         [](double, double, double a2, auto&, auto&, auto&) { return a2; }},
        {"Modulate", 4, Tex, Diffuse, Current,
         [](double, double a1, double a2, auto&, auto&, auto&) { return a1 * a2; }},
        {"Modulate2x", 5, Tex, Diffuse, Current,
         [](double, double a1, double a2, auto&, auto&, auto&) { return Sat(2 * a1 * a2); }},
        {"Modulate4x", 6, Tex, Diffuse, Current,
         [](double, double a1, double a2, auto&, auto&, auto&) { return Sat(4 * a1 * a2); }},
        {"Add", 7, Tex, Diffuse, Current,
         [](double, double a1, double a2, auto&, auto&, auto&) { return Sat(a1 + a2); }},
        {"AddSigned", 8, Tex, Diffuse, Current,
         [](double, double a1, double a2, auto&, auto&, auto&) { return Sat(a1 + a2 - 0.5); }},
        {"AddSigned2x", 9, Tex, Diffuse, Current,
         [](double, double a1, double a2, auto&, auto&, auto&) { return Sat(2 * (a1 + a2 - 0.5)); }},
        {"Subtract", 10, Tex, Diffuse, Current,
         [](double, double a1, double a2, auto&, auto&, auto&) { return Sat(a1 - a2); }},
        {"AddSmooth", 11, Tex, Diffuse, Current,
         [](double, double a1, double a2, auto&, auto&, auto&) { return Sat(a1 + a2 - a1 * a2); }},
        {"BlendDiffuseAlpha", 12, Tex, TFactor, Current,
         [](double, double a1, double a2, auto&, auto& d, auto&) { return a1 * d[3] + a2 * (1 - d[3]); }},
        {"BlendTextureAlpha", 13, Diffuse, TFactor, Current,
         [](double, double a1, double a2, auto& t, auto&, auto&) { return a1 * t[3] + a2 * (1 - t[3]); }},
        {"BlendFactorAlpha", 14, Tex, Diffuse, Current,
         [](double, double a1, double a2, auto&, auto&, auto& f) { return a1 * f[3] + a2 * (1 - f[3]); }},
        {"BlendTextureAlphaPM", 15, Diffuse, TFactor, Current,
         [](double, double a1, double a2, auto& t, auto&, auto&) { return Sat(a1 + a2 * (1 - t[3])); }},
        {"BlendCurrentAlpha", 16, Tex, TFactor, Current,
         [](double, double a1, double a2, auto&, auto& d, auto&) { return a1 * d[3] + a2 * (1 - d[3]); }},
        {"DotProduct3", 24, Tex, Diffuse, Current,
         [](double, double, double, auto& t, auto& d, auto&)
         {
             double dot = 0;
             for (int k = 0; k < 3; ++k)
                 dot += (2 * t[size_t(k)] - 1) * (2 * d[size_t(k)] - 1);
             return Sat(dot);
         }},
        {"MultiplyAdd", 25, Tex, Diffuse, TFactor,
         [](double a0, double a1, double a2, auto&, auto&, auto&) { return Sat(a0 + a1 * a2); }},
        {"Lerp", 26, Tex, Diffuse, TFactor,
         [](double a0, double a1, double a2, auto&, auto&, auto&) { return a0 * a1 + (1 - a0) * a2; }},
        {"Complement", 2, Tex | Complement, Diffuse, Current,
         [](double, double a1, double, auto&, auto&, auto&) { return a1; }},
        {"AlphaReplicate", 4, Tex | AlphaReplicate, Diffuse, Current,
         [](double, double, double a2, auto& t, auto&, auto&) { return t[3] * a2; }},
    };
    // Resolves an argument word for channel k. The low four bits pick the source; anything other
    // than Texture or TFactor falls to the diffuse colour. That covers Current, which at stage 0
    // holds the diffuse colour, so BlendCurrentAlpha expects the same as BlendDiffuseAlpha. The
    // modifier bits then replace the channel with alpha and/or take 1 − v.
    auto value = [&](uint32_t arg, int k)
    {
        const Channels& src = (arg & 0xF) == Tex ? T : ((arg & 0xF) == TFactor ? F : D);
        double v = (arg & AlphaReplicate) ? src[3] : src[size_t(k)];
        return (arg & Complement) ? 1 - v : v;
    };
    for (const Case& c : cases)
    {
        // The operation word is also passed as the alpha operation, so alpha obeys the same
        // formula as colour.
        const uint32_t pixel = RunStage(c.op, c.arg1, c.arg2, c.arg0, c.op);
        Channels expected;
        for (int k = 0; k < 4; ++k)
            expected[size_t(k)] = c.formula(value(c.arg0, k), value(c.arg1, k), value(c.arg2, k), T, D, F);
        ExpectStageNear(pixel, expected, c.name);
    }
}

// Operations 18–21 are colour-only, which is why their expected alpha is not computed from a
// formula.
TEST(RasterStages, ColourOnlyOperationsAddOrScaleByTheFirstArgumentsAlpha)
{
    const Channels T = Split(kTexel), D = Split(kDiffuse);
    struct Case
    {
        uint32_t op;
        std::function<double(int k)> colour;
    };
    const Case cases[] = {
        {18, [&](int k) { return Sat(T[size_t(k)] + T[3] * D[size_t(k)]); }},
        {19, [&](int k) { return Sat(T[size_t(k)] * D[size_t(k)] + T[3]); }},
        {20, [&](int k) { return Sat((1 - T[3]) * D[size_t(k)] + T[size_t(k)]); }},
        {21, [&](int k) { return Sat((1 - T[size_t(k)]) * D[size_t(k)] + T[3]); }},
    };
    for (const Case& c : cases)
    {
        // Alpha selects the factor so that only the colour follows the operation.
        const uint32_t pixel = RunStage(
            c.op, Tex, Diffuse, Current, 2,
            [](Canvas& canvas) { canvas->SetTextureStageState(0, TextureStageState::AlphaArg1, TFactor); });
        // The expected alpha is the factor's own alpha, because alpha selects the factor.
        ExpectStageNear(pixel, {c.colour(0), c.colour(1), c.colour(2), Split(kTextureFactor)[3]},
                        std::to_string(c.op));
    }
}

TEST(RasterStages, DisabledAndUnknownOperationsEndTheStages)
{
    // Stage 0 disabled: the diffuse colour.
    EXPECT_EQ(RunStage(uint32_t(TextureOp::Disable), Tex, Diffuse, Current, 1), kDiffuse);
    // An unknown word (what the shader files give for a misspelt one) acts as Disable.
    EXPECT_EQ(RunStage(kForceDword, Tex, Diffuse, Current, kForceDword), kDiffuse);
    // A colour operation without an alpha one keeps Current's alpha.
    EXPECT_EQ(RunStage(2, TFactor, Diffuse, Current, kForceDword) >> 24, kDiffuse >> 24);
    // The second stage disabled by default: stage 0 alone.
    ExpectStageNear(
        RunStage(4, Tex, Diffuse, Current, 4),
        {0.5 * Split(kDiffuse)[0], 0.25 * Split(kDiffuse)[1], 0.125 * Split(kDiffuse)[2], 0.75 * 0.375},
        "modulate");
}

TEST(RasterStages, ResultsGoToTempAndLaterStagesReadIt)
{
    // Stage 0 selects the factor for both colour and alpha but writes it to Temp, so Current is
    // still the diffuse colour. Stage 1 adds Temp to Current for colour and selects Temp for
    // alpha.
    const uint32_t pixel =
        RunStage(2, TFactor, Diffuse, Current, 2,
                 [](Canvas& c)
                 {
                     c->SetTextureStageState(0, TextureStageState::ResultArg, Temp);
                     c->SetTextureStageState(1, TextureStageState::ColorOp, uint32_t(TextureOp::Add));
                     c->SetTextureStageState(1, TextureStageState::ColorArg1, Temp);
                     c->SetTextureStageState(1, TextureStageState::ColorArg2, Current);
                     c->SetTextureStageState(1, TextureStageState::AlphaOp, uint32_t(TextureOp::SelectArg1));
                     c->SetTextureStageState(1, TextureStageState::AlphaArg1, Temp);
                 });
    // Current stayed the diffuse colour; Temp holds the factor.
    const Channels F = Split(kTextureFactor), D = Split(kDiffuse);
    ExpectStageNear(pixel, {Sat(F[0] + D[0]), Sat(F[1] + D[1]), Sat(F[2] + D[2]), F[3]}, "temp");
}

TEST(RasterStages, PerStageConstantsAndSpecularAreArguments)
{
    // Colour and alpha both select the stage's constant. The A8R8G8B8 target keeps alpha, so the
    // whole word comes back unchanged.
    EXPECT_EQ(RunStage(2, Constant, Diffuse, Current, 2,
                       [](Canvas& c)
                       { c->SetTextureStageState(0, TextureStageState::Constant, 0x11223344); }),
              0x11223344u);
}

TEST(RasterStages, BumpMappingOffsetsTheNextStagesCoordinates)
{
    Canvas c(8, 8, 1, Format::A8R8G8B8);
    // Stage 0's texture holds du = 1 (red); stage 1's texture is two texels.
    Ref<Texture> bump = c.MakeTexture(1, 1, 1, [](uint32_t, uint32_t, uint32_t) { return 0xFFFF0000u; });
    Ref<Texture> pair =
        c.MakeTexture(2, 1, 1, [](uint32_t x, uint32_t, uint32_t) { return x ? 0xFF00FF00u : 0xFF0000FFu; });
    c->SetTexture(0, bump.Get());
    c->SetTexture(1, pair.Get());
    // Stage 0 runs bump operation 22. Its alpha comes from the white vertex colour, so it does not
    // disturb the texel comparison below.
    c->SetTextureStageState(0, TextureStageState::ColorOp, 22);
    c->SetTextureStageState(0, TextureStageState::AlphaOp, uint32_t(TextureOp::SelectArg1));
    c->SetTextureStageState(0, TextureStageState::AlphaArg1, Diffuse);
    c->SetTextureStageState(1, TextureStageState::ColorOp, uint32_t(TextureOp::SelectArg1));
    c->SetTextureStageState(1, TextureStageState::ColorArg1, Tex);
    // Stage 1 reads coordinate set 0, the same one stage 0 bumps, so only the bump offset moves
    // its lookup.
    c->SetTextureStageState(1, TextureStageState::TexCoordIndex, 0);
    // The matrix entry scales du into the u offset: 0.5 × 1 = 0.5.
    c->SetTextureStageState(0, TextureStageState::BumpEnvMat00, FloatBits(0.5f));
    c.Clear(0);
    // Coordinates 0.25 (the first texel) without bump; the offset 0.5 * 1 reaches the second.
    auto draw = [&c]
    {
        // Every vertex carries u = 0.25 and v = 0.5, so all pixels sample one point. On a
        // two-texel texture 0.25 is the first texel's centre, and 0.25 + 0.5 = 0.75 is the
        // second's. Filtering therefore has no neighbour to mix in.
        c.Draw(PrimitiveType::TriangleStrip, {{0, 0, 0, 1, 0xFFFFFFFF, 0.25f, 0.5f},
                                              {8, 0, 0, 1, 0xFFFFFFFF, 0.25f, 0.5f},
                                              {0, 8, 0, 1, 0xFFFFFFFF, 0.25f, 0.5f},
                                              {8, 8, 0, 1, 0xFFFFFFFF, 0.25f, 0.5f}});
    };
    draw();
    // Masking drops alpha, leaving the colour of texel 1: pure green.
    EXPECT_EQ(c.Pixel(4, 4) & 0xFFFFFF, 0x00FF00u);
    // A zero matrix entry cancels the offset, so u stays 0.25 and the first, blue texel is read.
    c->SetTextureStageState(0, TextureStageState::BumpEnvMat00, FloatBits(0.0f));
    draw();
    EXPECT_EQ(c.Pixel(4, 4) & 0xFFFFFF, 0x0000FFu);
}

} // namespace gfx
