// Which pixels a primitive covers: pixel centres on integers, top and left edges
// inside, viewport and guard band, culling, lines, points and fill modes.
#include "RasterTestSupport.h"

namespace gfx
{
using rastertest::Canvas;
using rastertest::kBlack;
using rastertest::kWhite;
using rastertest::TlVertex;

namespace
{

// The rectangle of pixels different from the background, or empty.
gfx::Rect Painted(const Canvas& c, uint32_t background = kBlack)
{
    // Starts with an inverted rectangle: left and top at the surface size, right and bottom at
    // zero. The first differing pixel therefore sets all four sides. A canvas with nothing painted
    // returns this start rectangle unchanged, with right still 0.
    const Surface& bb = c.BackBuffer();
    const std::vector<uint32_t> pixels = c.Pixels();
    gfx::Rect r{int32_t(bb.Width()), int32_t(bb.Height()), 0, 0};
    for (uint32_t y = 0; y < bb.Height(); ++y)
        for (uint32_t x = 0; x < bb.Width(); ++x)
            if (pixels[y * bb.Width() + x] != background)
            {
                // Right and bottom are exclusive, hence the plus one: a lone pixel at (10, 5)
                // gives {10, 5, 11, 6}.
                r.left = std::min(r.left, int32_t(x)), r.top = std::min(r.top, int32_t(y));
                r.right = std::max(r.right, int32_t(x) + 1), r.bottom = std::max(r.bottom, int32_t(y) + 1);
            }
    return r;
}

// Counts the pixels of the whole back buffer that equal colour exactly, on all 32 bits.
int CountPixels(const Canvas& c, uint32_t colour)
{
    int n = 0;
    for (uint32_t v : c.Pixels())
        n += v == colour;
    return n;
}

} // namespace

TEST(RasterCoverage, ARectangleOnWholePixelsCoversExactlyItsPixels)
{
    struct Case
    {
        float left, top, right, bottom;
        gfx::Rect covered;
    };
    // With centres on integers, 9.4 to 19.6 holds the centres 10 to 19 across, and 4.6 to 8.4
    // holds 5 to 8 down, so it covers the same {10, 5, 20, 9} as the whole-pixel case. The
    // full-size case shows the default canvas is 64 by 32.
    const Case cases[] = {
        {10, 5, 20, 9, {10, 5, 20, 9}},
        // Centres on the left and top edges are in, on the right and bottom ones out.
        {9.5f, 4.5f, 19.5f, 8.5f, {10, 5, 20, 9}},
        {9.4f, 4.6f, 19.6f, 8.4f, {10, 5, 20, 9}},
        {9.6f, 4.4f, 9.9f, 8.4f, {0, 0, 0, 0}}, // narrower than a pixel, no centre inside
        {0, 0, 64, 32, {0, 0, 64, 32}},
    };
    for (const Case& c : cases)
    {
        Canvas canvas;
        canvas.Clear(kBlack);
        canvas.Rect(c.left, c.top, c.right, c.bottom, kWhite);
        const gfx::Rect r = Painted(canvas);
        // A right side of 0 marks the case expected to cover nothing. Only the count is checked
        // there, since Painted then returns its inverted start rectangle.
        if (c.covered.right == 0)
            EXPECT_EQ(CountPixels(canvas, kWhite), 0) << c.left;
        else
        {
            EXPECT_EQ(r, c.covered) << c.left << " " << c.top;
            // Matching the pixel count to the rectangle's area shows the covered block has no
            // holes, which the bounds alone would not.
            EXPECT_EQ(CountPixels(canvas, kWhite), c.covered.Width() * c.covered.Height());
        }
    }
}

TEST(RasterCoverage, NeighbouringTrianglesTouchEveryPixelOnce)
{
    // A fan of triangles around a centre off the pixel grid, added onto black:
    // a pixel covered twice would be brighter, a gap stays black.
    Canvas canvas(64, 64);
    canvas.Clear(kBlack);
    // Blending One with One adds each triangle's grey to what is already there. A pixel hit twice
    // then no longer equals grey, and a pixel never hit stays black.
    canvas->SetRenderState(RenderState::AlphaBlendEnable, 1);
    canvas->SetRenderState(RenderState::SrcBlend, uint32_t(Blend::One));
    canvas->SetRenderState(RenderState::DestBlend, uint32_t(Blend::One));
    const uint32_t grey = 0xFF404040u;
    const float cx = 31.3f, cy = 30.7f;
    std::vector<TlVertex> fan{{cx, cy, 0, 1, grey, 0, 0}};
    // The ring walks the canvas border and closes by repeating (0, 0), giving eight triangles.
    // Their shared edges run from the off-grid centre to the corners and to points partway along
    // the sides.
    const float ring[][2] = {{0, 0},   {40, 0}, {64, 0},    {64, 20}, {64, 64},
                             {20, 64}, {0, 64}, {0, 33.5f}, {0, 0}};
    for (const auto& p : ring)
        fan.push_back({p[0], p[1], 0, 1, grey, 0, 0});
    canvas.Draw(PrimitiveType::TriangleFan, fan);
    // Every one of the 4096 pixels must hold grey exactly: black would be a gap, anything brighter
    // an overlap.
    EXPECT_EQ(CountPixels(canvas, grey), 64 * 64);
}

TEST(RasterCoverage, TheViewportMapsClipSpaceAndCutsWhatLiesOutside)
{
    Canvas canvas(64, 32);
    canvas.Clear(kBlack);
    // The viewport starts at (8, 4) and is 16 by 8, so it spans pixels 8 to 23 across and 4 to 11
    // down. That gives the {8, 4, 24, 12} and the 128 pixels checked below.
    canvas->SetViewport({8, 4, 16, 8, 0, 1});
    // A triangle far larger than the viewport and beyond the guard band.
    canvas.DrawClip(
        PrimitiveType::TriangleList,
        {{-1e4f, -1e4f, 0.5f, 1, kWhite}, {1e4f, -1e4f, 0.5f, 1, kWhite}, {0, 1e4f, 0.5f, 1, kWhite}});
    // Corners at plus and minus 1e4 in clip space cover the whole viewport, so the draw must fill
    // it and light nothing beyond it.
    EXPECT_EQ(Painted(canvas), (gfx::Rect{8, 4, 24, 12}));
    EXPECT_EQ(CountPixels(canvas, kWhite), 16 * 8);

    // The top-left quarter of clip space is the viewport's top-left quarter.
    canvas.Clear(kBlack);
    canvas->SetViewport({8, 4, 16, 8, 0, 1});
    // Clip x from -1 to 0 and y from 1 down to 0 map to the left half of the viewport's width and
    // the upper half of its height. Clip y grows upward and screen y downward, so this lands on
    // pixels 8 to 15 across and 4 to 7 down.
    canvas.DrawClip(PrimitiveType::TriangleStrip, {{-1, 1, 0.5f, 1, kWhite},
                                                   {0, 1, 0.5f, 1, kWhite},
                                                   {-1, 0, 0.5f, 1, kWhite},
                                                   {0, 0, 0.5f, 1, kWhite}});
    EXPECT_EQ(Painted(canvas), (gfx::Rect{8, 4, 16, 8}));
}

TEST(RasterCoverage, CullingFollowsTheWindingOnTheScreen)
{
    // With y growing downward, (0, 0), (8, 0), (0, 8) turns clockwise on the screen.
    const std::vector<TlVertex> clockwise{
        {0, 0, 0, 1, kWhite, 0, 0}, {8, 0, 0, 1, kWhite, 0, 0}, {0, 8, 0, 1, kWhite, 0, 0}};
    // Swapping the last two vertices reverses the winding.
    const std::vector<TlVertex> counter{clockwise[0], clockwise[2], clockwise[1]};
    struct Case
    {
        CullMode mode;
        bool clockwiseDrawn, counterDrawn;
    };
    // Each cull mode is tried with solid, wireframe and point fill, so culling must drop the
    // triangle in every fill mode.
    for (const Case& c : {Case{CullMode::None, true, true}, Case{CullMode::Clockwise, false, true},
                          Case{CullMode::CounterClockwise, true, false}})
        for (FillMode fill : {FillMode::Solid, FillMode::Wireframe, FillMode::Point})
        {
            Canvas canvas;
            canvas->SetRenderState(RenderState::CullMode, uint32_t(c.mode));
            canvas->SetRenderState(RenderState::FillMode, uint32_t(fill));
            canvas.Clear(kBlack);
            canvas.Draw(PrimitiveType::TriangleList, clockwise);
            // Only whether anything was lit is checked here, not which pixels.
            EXPECT_EQ(CountPixels(canvas, kWhite) > 0, c.clockwiseDrawn)
                << int(c.mode) << " fill " << int(fill);
            canvas.Clear(kBlack);
            canvas.Draw(PrimitiveType::TriangleList, counter);
            EXPECT_EQ(CountPixels(canvas, kWhite) > 0, c.counterDrawn)
                << int(c.mode) << " fill " << int(fill);
        }
}

TEST(RasterCoverage, LinesLightOnePixelPerStepAndTheLastOneOnRequest)
{
    struct Case
    {
        float x0, y0, x1, y1;
        bool lastPixel;
        int pixels;
        gfx::Rect bounds;
    };
    // Horizontal 2 to 12 spans eleven pixel columns. Without the last pixel, the end at 12 is
    // dropped; drawn from 12 to 2, column 2 is dropped instead, so the bounds become 3 to 13. From
    // (1, 1) to (11, 6), x changes by 10 and y by 5, so the line lights one pixel in each of 11
    // columns; the y-major case does the same over 11 rows.
    const Case cases[] = {
        {2, 3, 12, 3, true, 11, {2, 3, 13, 4}},
        {2, 3, 12, 3, false, 10, {2, 3, 12, 4}},
        {12, 3, 2, 3, false, 10, {3, 3, 13, 4}}, // drawn from the right: the start is lit
        {5, 1, 5, 21, true, 21, {5, 1, 6, 22}},
        {1, 1, 11, 6, true, 11, {1, 1, 12, 7}}, // x-major: one pixel per column
        {1, 1, 6, 11, true, 11, {1, 1, 7, 12}},
    };
    for (const Case& c : cases)
    {
        Canvas canvas;
        // The bool converts to a render state value of 0 or 1.
        canvas->SetRenderState(RenderState::LastPixel, c.lastPixel);
        canvas.Clear(kBlack);
        canvas.Draw(PrimitiveType::LineList,
                    {{c.x0, c.y0, 0, 1, kWhite, 0, 0}, {c.x1, c.y1, 0, 1, kWhite, 0, 0}});
        EXPECT_EQ(CountPixels(canvas, kWhite), c.pixels)
            << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
        EXPECT_EQ(Painted(canvas), c.bounds) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    }
}

TEST(RasterCoverage, PointsAreSquaresOfTheirSize)
{
    struct Case
    {
        float x, y, size;
        gfx::Rect covered;
    };
    // A point of size s covers the square from x minus s/2 to x plus s/2, with the same edge rule
    // as rectangles. Size 4 at (10, 10) spans 8 to 12, so centres 8 to 11. Size 1 at (10.4, 10.6)
    // spans 9.9 to 10.9 and 10.1 to 11.1, which holds only the centre (10, 11). At size 64 the
    // square runs from -22 to 42 and the 64 by 32 canvas cuts it to {0, 0, 42, 32}.
    const Case cases[] = {
        {10, 10, 1, {10, 10, 11, 11}},
        {10.4f, 10.6f, 1, {10, 11, 11, 12}},
        {10, 10, 4, {8, 8, 12, 12}},
        {10, 10, 1000, {0, 0, 42, 32}}, // clamped to the largest size the device offers: 64
    };
    for (const Case& c : cases)
    {
        Canvas canvas;
        canvas->SetRenderState(RenderState::PointSize, FloatBits(c.size));
        // The render state's own upper limit is raised far above 64, so only the device's limit
        // can shrink the point. FloatBits passes the float's bit pattern as the state value.
        canvas->SetRenderState(RenderState::PointSizeMax, FloatBits(1e6f));
        canvas.Clear(kBlack);
        canvas.Draw(PrimitiveType::PointList, {{c.x, c.y, 0, 1, kWhite, 0, 0}});
        EXPECT_EQ(Painted(canvas), c.covered) << c.size;
    }
}

TEST(RasterCoverage, IndicesFarApartTransformOnlyTheVerticesTheyName)
{
    Canvas canvas;
    Ref<VertexBuffer> vb;
    // Only the three vertices at indices 7, 100000 and the last one are ever written.
    const uint32_t count = 200000;
    ASSERT_EQ(canvas->CreateVertexBuffer(count * sizeof(TlVertex), 0, Pool::Managed, vb), Result::Ok);
    const TlVertex corners[3] = {
        {0, 0, 0, 1, kWhite, 0, 0}, {64, 0, 0, 1, kWhite, 0, 0}, {0, 32, 0, 1, kWhite, 0, 0}};
    const uint32_t at[3] = {7, 100000, count - 1};
    for (int i = 0; i < 3; ++i)
        std::memcpy(vb->Bytes() + size_t(at[i]) * sizeof(TlVertex), &corners[i], sizeof(TlVertex));
    Ref<IndexBuffer> ib;
    // Twelve bytes hold the three 32-bit indices copied from at.
    ASSERT_EQ(canvas->CreateIndexBuffer(12, 0, Format::Index32, Pool::Managed, ib), Result::Ok);
    std::memcpy(ib->Bytes(), at, sizeof at);
    canvas->SetVertexDeclaration(canvas.tl.Get());
    canvas->SetStreamSource(0, vb.Get(), 0, sizeof(TlVertex));
    canvas->SetIndices(ib.Get());
    canvas.Clear(kBlack);
    // The call names the full range of count vertices from 0 and one triangle starting at the
    // first index.
    ASSERT_EQ(canvas->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, 0, count, 0, 1), Result::Ok);
    Canvas direct;
    direct.Clear(kBlack);
    direct.Draw(PrimitiveType::TriangleList, {corners[0], corners[1], corners[2]});
    EXPECT_GT(CountPixels(canvas, kWhite), 0);
    // The indexed draw must give the same pixels as drawing the three corners directly. The check
    // above rules out two empty canvases matching.
    EXPECT_TRUE(canvas.Pixels() == direct.Pixels());
}

} // namespace gfx
