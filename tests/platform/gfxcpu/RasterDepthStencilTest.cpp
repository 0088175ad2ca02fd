// Depth in each depth format with every compare function and the depth bias;
// stencil with every operation, its masks, and two-sided stencil; the alpha test.
#include "RasterTestSupport.h"

namespace gfx
{
using rastertest::Canvas;
using rastertest::kBlack;
using rastertest::kWhite;

namespace
{

constexpr uint32_t kRed = 0xFFFF0000u;

// Reads the depth-stencil word at (x, y): two bytes for D16 and four for the other formats. The
// bytes are copied into a zeroed word, so any bytes not read stay zero. The stencil tests below
// read the stencil from the word's low eight bits.
uint32_t DepthWord(const Surface& ds, uint32_t x, uint32_t y)
{
    const uint32_t bytes = ds.GetFormat() == Format::D16 ? 2 : 4;
    uint32_t word = 0;
    std::memcpy(&word, ds.Bytes() + size_t(y) * ds.Pitch() + size_t(x) * bytes, bytes);
    return word;
}

// Fetches the canvas's current depth-stencil surface, so each read sees the latest draw.
Surface& DepthSurface(Canvas& c)
{
    Ref<Surface> ds;
    c->GetDepthStencilSurface(ds);
    return *ds;
}

void ClearTo(Canvas& c, float z, uint32_t stencil)
{
    // Clears colour to black and depth to z every time. The stencil is cleared only for D24S8, the
    // one format here with stencil bits, so under D24X8 the low byte keeps whatever it held.
    ASSERT_EQ(c->Clear(0, nullptr,
                       ClearFlags::Target | ClearFlags::ZBuffer |
                           (DepthSurface(c).GetFormat() == Format::D24S8 ? ClearFlags::Stencil : 0),
                       kBlack, z, stencil),
              Result::Ok);
}

} // namespace

TEST(RasterDepth, EveryCompareFunctionInEveryFormat)
{
    struct Case
    {
        CompareFunc func;
        bool nearer, same, farther; // drawn at z below, equal to, above the stored 0.5
    };
    // Each row gives the result for z 0.25, 0.5 and 0.75 against the cleared 0.5. For example,
    // LessEqual passes 0.25 and 0.5, and NotEqual passes 0.25 and 0.75.
    const Case cases[] = {
        {CompareFunc::Never, false, false, false},      {CompareFunc::Less, true, false, false},
        {CompareFunc::Equal, false, true, false},       {CompareFunc::LessEqual, true, true, false},
        {CompareFunc::Greater, false, false, true},     {CompareFunc::NotEqual, true, false, true},
        {CompareFunc::GreaterEqual, false, true, true}, {CompareFunc::Always, true, true, true},
    };
    for (Format depth : {Format::D16, Format::D24S8, Format::D24X8})
    {
        Canvas c(8, 8, 1, Format::X8R8G8B8, depth);
        c->SetRenderState(RenderState::ZEnable, 1);
        for (const Case& k : cases)
        {
            c->SetRenderState(RenderState::ZFunc, uint32_t(k.func));
            const bool expected[3] = {k.nearer, k.same, k.farther};
            const float z[3] = {0.25f, 0.5f, 0.75f};
            for (int i = 0; i < 3; ++i)
            {
                // Clearing before each draw starts every case from 0.5 and a black target. Pixel
                // (2, 2) lies well inside the 8 by 8 rectangle.
                ClearTo(c, 0.5f, 0);
                c.Rect(0, 0, 8, 8, kRed, z[i]);
                EXPECT_EQ(c.Pixel(2, 2) == kRed, expected[i])
                    << "format " << int(depth) << " func " << int(k.func) << " z " << z[i];
            }
        }
    }
}

TEST(RasterDepth, WrittenDepthIsQuantisedToTheFormat)
{
    struct Case
    {
        Format format;
        uint32_t word; // what z = 0.25 leaves in the depth surface
        uint32_t keep; // bits of the word the draw must not touch
    };
    // 0.25 of the 16-bit range gives 16384, and 0.25 of the 24-bit range gives 4194304. The D24
    // formats keep depth in the upper 24 bits, hence the shift by 8, with the D24S8 stencil byte
    // still 0x5A from the clear. Under D24X8 the low byte was not cleared, so keep leaves it out
    // of the compare.
    for (const Case& k : {Case{Format::D16, 16384, 0}, Case{Format::D24S8, 4194304u << 8 | 0x5A, 0},
                          Case{Format::D24X8, 4194304u << 8, 0xFF}})
    {
        Canvas c(8, 8, 1, Format::X8R8G8B8, k.format);
        c->SetRenderState(RenderState::ZEnable, 1);
        ClearTo(c, 1.0f, 0x5A);
        c.Rect(0, 0, 8, 8, kRed, 0.25f);
        EXPECT_EQ(DepthWord(DepthSurface(c), 3, 3) & ~k.keep, k.word & ~k.keep) << int(k.format);

        // With depth writes off, a draw at 0.125 must leave the word that the 0.25 draw wrote.
        c->SetRenderState(RenderState::ZWriteEnable, 0);
        c.Rect(0, 0, 8, 8, kRed, 0.125f);
        EXPECT_EQ(DepthWord(DepthSurface(c), 3, 3) & ~k.keep, k.word & ~k.keep) << "no depth writes";
    }
}

TEST(RasterDepth, BiasMovesTheDepthBeforeTheTest)
{
    Canvas c(8, 8);
    c->SetRenderState(RenderState::ZEnable, 1);
    // Less with 0.5 against a stored 0.45 fails. A bias of -0.1 moves the drawn depth to 0.4,
    // which passes.
    c->SetRenderState(RenderState::ZFunc, uint32_t(CompareFunc::Less));
    ClearTo(c, 0.45f, 0);
    c.Rect(0, 0, 8, 8, kRed, 0.5f);
    EXPECT_EQ(c.Pixel(4, 4), kBlack);
    c->SetRenderState(RenderState::DepthBias, FloatBits(-0.1f));
    c.Rect(0, 0, 8, 8, kRed, 0.5f);
    EXPECT_EQ(c.Pixel(4, 4), kRed);
    // A slope-scaled bias on a flat rectangle adds nothing.
    ClearTo(c, 0.45f, 0);
    // Resetting the bias to 0 is needed, or the -0.1 would let the next draw pass. The zero word
    // is also the bit pattern of 0.0f.
    c->SetRenderState(RenderState::DepthBias, 0);
    // A rectangle drawn at one z has no depth slope, so even a factor of -1000 leaves 0.5 and the
    // test fails again.
    c->SetRenderState(RenderState::SlopeScaleDepthBias, FloatBits(-1000.0f));
    c.Rect(0, 0, 8, 8, kRed, 0.5f);
    EXPECT_EQ(c.Pixel(4, 4), kBlack);
}

TEST(RasterStencil, EveryOperationOnPassFailAndDepthFail)
{
    struct Case
    {
        StencilOp op;
        uint8_t before, after; // reference 0x20
    };
    // Saturating ops stop at 0xFF and 0x00 while Incr and Decr wrap around. Invert flips every
    // bit, so 0x10 becomes 0xEF, and Replace writes the reference 0x20.
    const Case cases[] = {
        {StencilOp::Keep, 0x10, 0x10},    {StencilOp::Zero, 0x10, 0x00},    {StencilOp::Replace, 0x10, 0x20},
        {StencilOp::IncrSat, 0x10, 0x11}, {StencilOp::IncrSat, 0xFF, 0xFF}, {StencilOp::DecrSat, 0x10, 0x0F},
        {StencilOp::DecrSat, 0x00, 0x00}, {StencilOp::Invert, 0x10, 0xEF},  {StencilOp::Incr, 0xFF, 0x00},
        {StencilOp::Decr, 0x00, 0xFF},
    };
    enum Path
    {
        Pass,
        Fail,
        DepthFail
    };
    Canvas c(8, 8);
    c->SetRenderState(RenderState::StencilEnable, 1);
    c->SetRenderState(RenderState::StencilRef, 0x20);
    for (Path path : {Pass, Fail, DepthFail})
        for (const Case& k : cases)
        {
            // Each path reaches exactly one op. Pass has depth off and the stencil test Always;
            // Fail has the stencil test Never; DepthFail turns depth on with ZFunc Never while the
            // stencil test passes. The other two ops are Keep, so only the op under test can
            // change the byte.
            c->SetRenderState(RenderState::ZEnable, path == DepthFail);
            c->SetRenderState(RenderState::ZFunc, uint32_t(CompareFunc::Never));
            c->SetRenderState(RenderState::StencilFunc,
                              uint32_t(path == Fail ? CompareFunc::Never : CompareFunc::Always));
            c->SetRenderState(RenderState::StencilPass, uint32_t(path == Pass ? k.op : StencilOp::Keep));
            c->SetRenderState(RenderState::StencilFail, uint32_t(path == Fail ? k.op : StencilOp::Keep));
            c->SetRenderState(RenderState::StencilZFail,
                              uint32_t(path == DepthFail ? k.op : StencilOp::Keep));
            ClearTo(c, 1.0f, k.before);
            c.Rect(0, 0, 8, 8, kRed);
            EXPECT_EQ(DepthWord(DepthSurface(c), 2, 2) & 0xFF, k.after)
                << "path " << path << " op " << int(k.op) << " from " << int(k.before);
            // Only the Pass path reaches the colour buffer.
            EXPECT_EQ(c.Pixel(2, 2) == kRed, path == Pass);
        }
}

TEST(RasterStencil, MasksAndReferenceCompare)
{
    Canvas c(8, 8);
    c->SetRenderState(RenderState::StencilEnable, 1);
    c->SetRenderState(RenderState::StencilRef, 0x35);
    c->SetRenderState(RenderState::StencilMask, 0x0F);
    c->SetRenderState(RenderState::StencilFunc, uint32_t(CompareFunc::Equal));
    // Invert turns 0xA5 into 0x5A. The write mask 0xF0 lets only its upper nibble 0x5 through and
    // keeps the old lower nibble 0x5, giving 0x55.
    c->SetRenderState(RenderState::StencilPass, uint32_t(StencilOp::Invert));
    c->SetRenderState(RenderState::StencilWriteMask, 0xF0);
    ClearTo(c, 1.0f, 0xA5); // 0x35 & 0x0F == 0xA5 & 0x0F
    c.Rect(0, 0, 8, 8, kRed);
    EXPECT_EQ(c.Pixel(1, 1), kRed);
    EXPECT_EQ(DepthWord(DepthSurface(c), 1, 1) & 0xFF, 0x55u) << "only the upper bits inverted";
    // 0xA4 masked is 0x4, not 0x5, so Equal fails and the rectangle leaves the target black.
    ClearTo(c, 1.0f, 0xA4);
    c.Rect(0, 0, 8, 8, kRed);
    EXPECT_EQ(c.Pixel(1, 1), kBlack);
}

TEST(RasterStencil, TwoSidedStencilTakesTheCounterClockwiseSettingsForBackFaces)
{
    Canvas c(16, 8);
    c->SetRenderState(RenderState::StencilEnable, 1);
    c->SetRenderState(RenderState::TwoSidedStencilMode, 1);
    c->SetRenderState(RenderState::StencilPass, uint32_t(StencilOp::Incr));
    c->SetRenderState(RenderState::CcwStencilPass, uint32_t(StencilOp::Decr));
    ClearTo(c, 1.0f, 0x10);
    // Clockwise on the left half, counter-clockwise on the right half.
    c.Draw(PrimitiveType::TriangleList, {{0, 0, 0, 1, kRed, 0, 0},
                                         {8, 0, 0, 1, kRed, 0, 0},
                                         {0, 8, 0, 1, kRed, 0, 0},
                                         {8, 0, 0, 1, kRed, 0, 0},
                                         {8, 8, 0, 1, kRed, 0, 0},
                                         {16, 0, 0, 1, kRed, 0, 0}});
    // (1, 1) lies in the left triangle, whose front-face Incr takes 0x10 to 0x11. (9, 1) lies in
    // the right triangle (8, 0), (8, 8), (16, 0), which turns the other way and gets the
    // counter-clockwise Decr, giving 0x0F.
    EXPECT_EQ(DepthWord(DepthSurface(c), 1, 1) & 0xFF, 0x11u);
    EXPECT_EQ(DepthWord(DepthSurface(c), 9, 1) & 0xFF, 0x0Fu);
    // With two-sided mode off, the same right triangle takes the front Incr, so the 0x0F left
    // above rises to 0x10.
    c->SetRenderState(RenderState::TwoSidedStencilMode, 0);
    c.Draw(PrimitiveType::TriangleList,
           {{8, 0, 0, 1, kRed, 0, 0}, {8, 8, 0, 1, kRed, 0, 0}, {16, 0, 0, 1, kRed, 0, 0}});
    EXPECT_EQ(DepthWord(DepthSurface(c), 9, 1) & 0xFF, 0x10u) << "one-sided: the front settings for both";
}

TEST(RasterAlphaTest, PixelsFailingTheAlphaTestLeaveColourDepthAndStencilAlone)
{
    Canvas c(8, 8);
    // Alpha is taken from the diffuse colour, so the alpha byte of each rectangle's colour is the
    // value compared against 0x80.
    c->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Diffuse);
    c->SetRenderState(RenderState::AlphaTestEnable, 1);
    c->SetRenderState(RenderState::AlphaRef, 0x80);
    c->SetRenderState(RenderState::ZEnable, 1);
    c->SetRenderState(RenderState::StencilEnable, 1);
    c->SetRenderState(RenderState::StencilPass, uint32_t(StencilOp::Incr));
    struct Case
    {
        CompareFunc func;
        uint32_t alpha;
        bool drawn;
    };
    // Greater passes 0x81 but not 0x80, GreaterEqual passes 0x80, and Equal rejects 0x7F.
    for (const Case& k : {Case{CompareFunc::Greater, 0x81, true}, Case{CompareFunc::Greater, 0x80, false},
                          Case{CompareFunc::GreaterEqual, 0x80, true}, Case{CompareFunc::Less, 0x7F, true},
                          Case{CompareFunc::Equal, 0x7F, false}, Case{CompareFunc::Never, 0xFF, false}})
    {
        c->SetRenderState(RenderState::AlphaFunc, uint32_t(k.func));
        // Depth goes back to 1.0 and stencil to 0 so each case starts alike. A pixel that passes
        // every test increments the stencil to 1.
        ClearTo(c, 1.0f, 0);
        c.Rect(0, 0, 8, 8, k.alpha << 24 | 0xFF0000, 0.5f);
        // Only the colour channels are compared, red against the black clear, so the alpha byte
        // written does not matter.
        EXPECT_EQ((c.Pixel(3, 3) & 0xFFFFFF) == 0xFF0000, k.drawn) << int(k.func) << " " << k.alpha;
        EXPECT_EQ(DepthWord(DepthSurface(c), 3, 3) & 0xFF, k.drawn ? 1u : 0u);
    }
}

} // namespace gfx
