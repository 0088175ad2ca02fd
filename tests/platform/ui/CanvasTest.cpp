// The canvas: its state stack and the draw calls it records, resolved to
// device pixels and colours under both mapping modes.
#include "platform/ui/Canvas.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{

using ui::Point;
using ui::Rect;

// Viewport origin (-10, -20) with extents 100 to 80 gives device = origin + logical * 0.8, rounded
// to nearest. For example, 50 gives 40 - 10 = 30 and 40 - 20 = 20. The value 1 gives 0.8, which
// rounds to 1. The value 3 gives 2.4, which rounds to 2, and -3 gives -2.4, which rounds to -2, so
// -12 and -22.
TEST(UiCanvas, AnisotropicMappingScalesPointsRectanglesPensAndFontsRounded)
{
    ui::Canvas canvas;
    canvas.SetViewportOrigin({-10, -20});
    canvas.SetMapMode(ui::MapMode::Anisotropic);
    canvas.SetWindowExt({100, 100});
    canvas.SetViewportExt({80, 80});
    struct Case
    {
        Point logical;
        Point device;
    };
    const Case cases[] = {
        {{50, 50}, {30, 20}}, {{1, 1}, {-9, -19}}, {{3, 3}, {-8, -18}}, {{-3, -3}, {-12, -22}}};
    for (const Case& c : cases)
        EXPECT_EQ(canvas.ToDevice(c.logical), c.device) << c.logical.x;
    // The inverse undoes the mapping: (30 + 10) * 100 / 80 = 50 and (20 + 20) * 100 / 80 = 50.
    EXPECT_EQ(canvas.ToLogical({30, 20}), (Point{50, 50}));

    canvas.SelectPen({0x0000FF, 2});
    canvas.SelectBrush({0x00C8C8});
    // Each corner maps on its own: 100 gives 70 and 60, 250 gives 190, 160 gives 108. Pen width 2
    // becomes 1.6, which rounds back to 2.
    canvas.Rectangle({100, 100, 250, 160});
    canvas.SelectPen({0x00C000, 1});
    // MoveTo records nothing. The LineTo call carries both ends, (0, 0) to (-10, -20) and (100,
    // 50) to (70, 20), and width 1 stays 1 because 0.8 rounds up.
    canvas.MoveTo({0, 0});
    canvas.LineTo({100, 50});
    canvas.SelectFont({"Arial", 16, 700});
    canvas.SetTextColor(0xFFFFFF);
    canvas.SetBackMode(ui::BackMode::Transparent);
    // The text origin maps to 80.8, rounded to 81, less the origin: 71 and 61. The 16-high font is
    // recorded as 12.8, rounded to 13.
    canvas.TextOut({101, 101}, "Mission");
    // Metrics stay logical.
    EXPECT_EQ(canvas.GetTextMetrics().height, 16);

    const std::vector<ui::DrawCall>& calls = canvas.GetCalls();
    // Only Rectangle, LineTo and TextOut record calls; selecting pens, brushes, fonts and colours
    // only changes state.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, ui::DrawKind::Rectangle);
    EXPECT_EQ(calls[0].rect, (Rect{70, 60, 190, 108}));
    EXPECT_EQ(calls[0].penColor, 0x0000FFu);
    EXPECT_EQ(calls[0].penWidth, 2);
    EXPECT_TRUE(calls[0].brush);
    EXPECT_EQ(calls[0].brushColor, 0x00C8C8u);
    EXPECT_EQ(calls[1].from, (Point{-10, -20}));
    EXPECT_EQ(calls[1].to, (Point{70, 20}));
    EXPECT_EQ(calls[1].penWidth, 1);
    EXPECT_EQ(calls[2].rect.left, 71);
    EXPECT_EQ(calls[2].rect.top, 61);
    EXPECT_EQ(calls[2].fontHeight, 13);
    EXPECT_EQ(calls[2].fontWeight, 700);
    EXPECT_EQ(calls[2].text, "Mission");
    EXPECT_EQ(calls[2].backMode, ui::BackMode::Transparent);
    EXPECT_EQ(calls[2].textColor, 0xFFFFFFu);
}

// Restore(outer) pops past the inner Save as well, so the bare Restore after it finds the stack
// empty and returns false.
TEST(UiCanvas, SaveAndRestoreBringBackTheWholeStateClipIncluded)
{
    ui::Canvas canvas;
    canvas.SelectPen({0x123456, 1});
    const int32_t outer = canvas.Save();
    // The clips intersect: {0, 0, 100, 100} with {50, 50, 150, 150} leaves {50, 50, 100, 100}.
    canvas.IntersectClip({0, 0, 100, 100});
    canvas.IntersectClip({50, 50, 150, 150});
    // The third field makes pen and brush null, so the rectangle records width 0 and no brush.
    canvas.SelectPen({0, 1, true});
    canvas.SelectBrush({0, true});
    canvas.Save();
    canvas.SetMapMode(ui::MapMode::Anisotropic);
    canvas.SetViewportExt({2, 2});
    // Under the inner state this rectangle doubles to {0, 0, 20, 20}. After the restore, the same
    // rectangle is recorded unscaled, unclipped and with the first pen.
    canvas.Rectangle({0, 0, 10, 10});
    canvas.MoveTo({0, 0});
    canvas.LineTo({5, 5}); // a null pen draws no line
    EXPECT_TRUE(canvas.Restore(outer));
    EXPECT_FALSE(canvas.Restore());
    canvas.Rectangle({0, 0, 10, 10});

    const std::vector<ui::DrawCall>& calls = canvas.GetCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rect, (Rect{0, 0, 20, 20}));
    EXPECT_EQ(calls[0].clip, (Rect{50, 50, 100, 100}));
    EXPECT_EQ(calls[0].penWidth, 0);
    EXPECT_FALSE(calls[0].brush);
    EXPECT_EQ(calls[1].rect, (Rect{0, 0, 10, 10}));
    EXPECT_FALSE(calls[1].clip.has_value());
    EXPECT_EQ(calls[1].penColor, 0x123456u);
    EXPECT_TRUE(calls[1].brush);
}

// In the default mode the extents are ignored and only the window origin shifts. {10, 10, 20, 30}
// less (5, 5) is {5, 5, 15, 25}, and FillRect records pen width 0.
TEST(UiCanvas, ExtentsMeanNothingInTextModeAndAFilledRectangleHasNoOutline)
{
    ui::Canvas canvas;
    canvas.SetWindowExt({100, 100});
    canvas.SetViewportExt({10, 10});
    canvas.SetWindowOrigin({5, 5});
    canvas.FillRect({10, 10, 20, 30}, {0x0080FF});
    ASSERT_EQ(canvas.GetCalls().size(), 1u);
    const ui::DrawCall& fill = canvas.GetCalls()[0];
    EXPECT_EQ(fill.kind, ui::DrawKind::FillRect);
    EXPECT_EQ(fill.rect, (Rect{5, 5, 15, 25}));
    EXPECT_EQ(fill.penWidth, 0);
    EXPECT_EQ(fill.brushColor, 0x0080FFu);
}

} // namespace

// A canvas painted again after Reset draws as a new one: no clip, mapping,
// pen or saved state of the painting before leaks into the next view.
TEST(UiCanvas, ResetPaintsAsANewCanvas)
{
    // Both canvases draw the same two calls; only the reused one carries state from before.
    const auto paint = [](ui::Canvas& canvas)
    {
        canvas.Rectangle({0, 0, 10, 10});
        canvas.MoveTo({1, 1});
        canvas.LineTo({5, 5});
    };
    ui::Canvas fresh;
    paint(fresh);

    ui::Canvas reused;
    reused.SetMapMode(ui::MapMode::Anisotropic);
    reused.SetViewportExt({2, 2});
    reused.Save();
    reused.IntersectClip({0, 0, 3, 3});
    reused.SelectPen({ui::Rgb(255, 0, 0), 5});
    reused.SelectBrush({0, true});
    paint(reused);
    reused.Reset();
    EXPECT_TRUE(reused.GetCalls().empty());
    // Restore failing shows that Reset also dropped the Save made before painting.
    EXPECT_FALSE(reused.Restore());
    paint(reused);
    ASSERT_EQ(reused.GetCalls().size(), fresh.GetCalls().size());
    for (size_t i = 0; i < fresh.GetCalls().size(); ++i)
    {
        const ui::DrawCall& a = reused.GetCalls()[i];
        const ui::DrawCall& b = fresh.GetCalls()[i];
        // The geometry, pen, brush and clip of each call are compared pair by pair.
        EXPECT_EQ(std::tie(a.rect, a.from, a.to, a.penColor, a.penWidth, a.brush, a.brushColor, a.clip),
                  std::tie(b.rect, b.from, b.to, b.penColor, b.penWidth, b.brush, b.brushColor, b.clip))
            << i;
    }
}
