// The tool palette window: every tool's button attached to its control with
// its tooltip, exactly the current tool's button marked, and what pressing
// the tool, zoom and spare buttons makes current.
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/CRelationalEditorDoc.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/krEditorPalette.h"
#include "platform/ui/Application.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// The ids of the tool buttons that carry a mark.
std::vector<int32_t> Marked()
{
    std::vector<int32_t> marked;
    for (const krPaletteEntry& entry : EditorPaletteEntries())
        if (entry.button && entry.button->GetCheck()) marked.push_back(entry.commandId);
    return marked;
}

// One window for the whole test: the tool buttons, like the palette, live as long as the program.
TEST(CToolPaletteDlg, OnlyTheCurrentToolsButtonIsMarkedAndTheFixedButtonsLeaveNoTool)
{
    ui::Application app;
    UiTestDriver driver(app);
    CToolPaletteDlg palette;
    EXPECT_EQ(TheToolPalette(), &palette);
    EXPECT_FALSE(palette.MarkCreated());
    EXPECT_TRUE(palette.MarkCreated());
    ASSERT_TRUE(palette.Create());
    EXPECT_EQ(palette.GetTemplate().caption, "Mission editor");

    // Every tool's button sits on its control with the tool's name as its tooltip.
    size_t bound = 0;
    for (const krPaletteEntry& entry : EditorPaletteEntries())
    {
        if (!entry.button) continue;
        ++bound;
        EXPECT_EQ(palette.GetControl(entry.commandId), entry.button);
        EXPECT_EQ(entry.button->GetToolTipText().View(), entry.name.View());
    }
    EXPECT_EQ(bound, 60u);
    const auto* zoomIn = dynamic_cast<const krToolButton*>(palette.GetControl(CToolPaletteDlg::kZoomIn));
    ASSERT_NE(zoomIn, nullptr);
    EXPECT_EQ(zoomIn->GetToolTipText().View(), u"Zoom More");
    EXPECT_EQ(dynamic_cast<const krToolButton*>(palette.GetControl(1092)), nullptr) << "unbound";
    EXPECT_EQ(palette.GetControl(CToolPaletteDlg::kZoomCombo)->GetItem(13), "800");

    EXPECT_EQ(palette.GetCurrentTool(), 1);
    EXPECT_EQ(Marked(), (std::vector<int32_t>{1059}));

    // "Count Trigger": the release toggles its own mark until the mouse next moves over a button.
    ui::Control& count = *palette.GetControl(1054);
    driver.Click(count, {3, 3});
    EXPECT_EQ(palette.GetCurrentTool(), 9);
    driver.MouseMove(count, {4, 4});
    EXPECT_EQ(Marked(), (std::vector<int32_t>{1054}));

    for (const int32_t fixed : {CToolPaletteDlg::kZoomIn, CToolPaletteDlg::kZoomOut, CToolPaletteDlg::kSpare})
    {
        palette.SetCurrentTool(3);
        driver.Click(*palette.GetControl(fixed), {3, 3});
        driver.Settle();
        EXPECT_EQ(palette.GetCurrentTool(), 0) << fixed;
        EXPECT_TRUE(Marked().empty()) << fixed;
    }
    EXPECT_EQ(palette.GetControl(CToolPaletteDlg::kSpare)->GetCheck(), 0);

    // The zoom controls act on the active view; typed "150" sets it, chosen "400" is out of range.
    CToolPaletteDlg::The().MarkCreated();
    CRelationalEditorView view;
    driver.Click(*palette.GetControl(CToolPaletteDlg::kZoomIn), {3, 3});
    EXPECT_EQ(view.GetZoom(), 80) << "no active view yet";
    palette.SetActiveView(&view);
    driver.Click(*palette.GetControl(CToolPaletteDlg::kZoomIn), {3, 3});
    driver.Settle();
    EXPECT_EQ(view.GetZoom(), 105);
    driver.Click(*palette.GetControl(CToolPaletteDlg::kZoomOut), {3, 3});
    driver.Settle();
    EXPECT_EQ(view.GetZoom(), 80);
    driver.SetControlText(palette, CToolPaletteDlg::kZoomCombo, "150");
    driver.Settle();
    EXPECT_EQ(view.GetZoom(), 150);
    driver.SelectItem(palette, CToolPaletteDlg::kZoomCombo, 9);
    driver.Settle();
    EXPECT_EQ(view.GetZoom(), 150);
    driver.SelectItem(palette, CToolPaletteDlg::kZoomCombo, 2);
    driver.Settle();
    EXPECT_EQ(view.GetZoom(), 75);
    palette.SetActiveView(nullptr);
    palette.DestroyWindow();
}

// Another palette that was made and went (it leaves no palette behind) does not keep the
// program's palette, whose window is made again, from hearing its buttons.
TEST(CToolPaletteDlg, ThePalettesWindowMadeAgainHearsItsButtonsAfterAnotherPaletteWent)
{
    ui::Application app;
    UiTestDriver driver(app);
    CToolPaletteDlg& program = CToolPaletteDlg::The();
    {
        CToolPaletteDlg other;
    }
    program.ForgetWindow();
    ASSERT_TRUE(program.Create());
    program.SetCurrentTool(1);
    const krPaletteEntry* hurt = FindPaletteEntry(40);
    ASSERT_TRUE(hurt && hurt->button);
    driver.Click(*hurt->button, {3, 3});
    EXPECT_EQ(program.GetCurrentTool(), 40);
    program.SetCurrentTool(1);
    program.ForgetWindow();
}

} // namespace
