// The palette's tool button: its icon read through the mounted file systems,
// its tooltip, and what it asks of the palette when the mouse moves over it
// or presses it.
#include "editor/krToolButton.h"
#include "editor/krEditNodePaletteStandIn.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krUiTestDriver.h"
#include "tools/testimages/IconWriter.h"
#include "tools/testimages/TestPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A palette template with one push-like automatic check box, control 1058, drawn with an icon, for
// the tool button to take over.
const ui::DialogTemplate kPalette = {
    157,
    "Mission editor",
    {158, 433},
    {{1058,
      ui::ControlKind::CheckBox,
      "Start event",
      {24, 89},
      {18, 14},
      ui::kCsAuto | ui::kCsPushLike | ui::kCsIcon}},
};

struct PaletteRig
{
    ui::Application app;
    UiTestDriver driver{app};
    ui::Dialog palette{kPalette};
    // The button stands for tool 3; a button made with no index stands for tool 0.
    krToolButton button{3};
    std::vector<std::string> calls;

    PaletteRig()
    {
        EXPECT_TRUE(palette.Create());
        EXPECT_TRUE(palette.SubclassControl(1058, button));
        // Records each call the button makes to the palette, with its tool number, so tests can
        // check the order of the calls.
        SetEditorPaletteWatcher(
            [this](std::string_view call, int32_t tool)
            {
                // Whether the button had taken the press when the palette was asked.
                calls.push_back(std::string(call) + " " + std::to_string(tool) +
                                (button.IsPressed() ? " pressed" : ""));
            });
    }
    // Removes the watcher, whose lambda captures this rig, before the rig goes away.
    ~PaletteRig() { SetEditorPaletteWatcher({}); }
};

// Icon file bytes holding one PNG-coded square image, edge by edge pixels, every pixel of one
// colour.
std::string IconBytes(uint32_t edge)
{
    const auto file = gfxtest::WriteIcon(
        {{gfxtest::MakeArgbImage(edge, edge, [](uint32_t, uint32_t) { return 0xFF2080C0u; }),
          gfxtest::IconCoding::Png}});
    return std::string(file.begin(), file.end());
}

TEST(krToolButton, TheButtonTakesThePressBeforeThePaletteSelectsItsToolAndMovesMarkTheToolsAgain)
{
    PaletteRig rig;
    EXPECT_EQ(rig.button.GetKind(), ui::ControlKind::CheckBox);
    EXPECT_EQ(rig.palette.GetControl(1058), &rig.button);
    // Moving over the button asks the palette to refresh its tool checks (with 0), and the press
    // makes it select tool 3 only once the button already shows as pressed.
    rig.driver.MouseMove(rig.button, {3, 3});
    rig.driver.Click(rig.button, {3, 3});
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"RefreshToolChecks 0", "SetCurrentTool 3 pressed"}));
    // The automatic check box marked itself on the release.
    EXPECT_EQ(rig.button.GetCheck(), 1);
    EXPECT_EQ(krToolButton().GetToolIndex(), 0);
}

TEST(krToolButton, TheTooltipHasOneToolOverTheButtonWithItsText)
{
    PaletteRig rig;
    // Setting the same tooltip twice must still leave a single tool, id 1, covering the whole
    // client area.
    rig.button.SetToolTip(krString(u"Make Target Link"));
    rig.button.SetToolTip(krString(u"Make Target Link"));
    const ui::ToolTip& tip = rig.button.GetToolTipControl();
    ASSERT_EQ(tip.GetToolCount(), 1);
    EXPECT_EQ(tip.GetTools()[0].id, 1u);
    const ui::Size size = rig.button.GetClientSize();
    EXPECT_EQ(tip.GetTools()[0].rect, (ui::Rect{0, 0, size.cx, size.cy}));
    EXPECT_TRUE(tip.IsActive());
    // The tooltip sees the mouse before the button does.
    rig.driver.MouseMove(rig.button, {4, 4});
    EXPECT_EQ(tip.GetShownText(), "Make Target Link");
    EXPECT_EQ(rig.button.GetToolTip(), &tip);
}

TEST(krToolButton, TheIconComesFromItsFileOnDiskOrInAnArchiveElseTheButtonHasNone)
{
    MountedTestFolder folder;
    folder.Write("Editor/Make Target Link.ICO", IconBytes(24));
    folder.Write("Editor/Broken.ICO", "not an icon");
    MemoryFileSystem archive;
    archive.Put(u"Editor\\Zoom More.ICO", IconBytes(16));
    PaletteRig rig;
    struct Case
    {
        const char16_t* name;
        int32_t edge; // 0: no image
    };
    // The icon is looked up on disk, in an in-memory archive, under a name with no file, in a file
    // that is no icon, and with no name at all; only the first two give an image.
    for (const Case& c : {Case{u"Make Target Link", 24}, Case{u"Zoom More", 16}, Case{u"Text Note", 0},
                          Case{u"Broken", 0}, Case{nullptr, 0}})
    {
        // The image keeps its own edge, so the 24-pixel disk icon stays 24 wide though 16 by 16 is
        // asked.
        rig.button.SetIcon({c.name ? krString(c.name) : krString(), 0}, 16, 16);
        const auto& icon = rig.button.GetIcon();
        EXPECT_EQ(icon ? icon->width : 0, c.edge);
    }
    // The unreadable icon is reported by its path, while a name with no file is passed over
    // without a report.
    EXPECT_TRUE(folder.Printed(u"Editor\\Broken.ICO"));
    EXPECT_FALSE(folder.Printed(u"Text Note"));
}

} // namespace
