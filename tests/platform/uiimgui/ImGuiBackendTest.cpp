// The ImGui backend without a window, drawing on the graphics layer's OpenGL
// device (llvmpipe without a GPU): a frame of the editor's windows read back
// against its golden picture, and a click given as the window layer gives it.
#include "platform/uiimgui/ImGuiBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/window/WindowConstants.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krImGuiTestEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using ui::ControlKind;

// Two node boxes with a title band each, a link between them and their titles.
class GraphView : public ui::ScrollView
{
protected:
    void OnDraw(ui::Canvas& canvas) override
    {
        canvas.SetMapMode(ui::MapMode::Anisotropic);
        canvas.SetWindowExt({100, 100});
        canvas.SetViewportExt({80, 80});
        canvas.SelectPen({ui::Rgb(0, 192, 0), 2});
        canvas.MoveTo({100, 60});
        canvas.LineTo({190, 150});
        canvas.SelectPen({0, 1});
        canvas.SelectFont({"Arial", 16, 700});
        canvas.SetBackMode(ui::BackMode::Transparent);
        for (const ui::Rect& box : {ui::Rect{20, 20, 170, 80}, ui::Rect{120, 130, 240, 190}})
        {
            canvas.Save();
            canvas.IntersectClip(box);
            canvas.SelectBrush({ui::Rgb(0, 0, 100)});
            canvas.Rectangle({box.left, box.top, box.right, box.top + 18});
            canvas.SelectBrush({ui::Rgb(200, 200, 0)});
            canvas.Rectangle({box.left, box.top + 18, box.right, box.bottom});
            canvas.SetTextColor(ui::Rgb(255, 255, 255));
            canvas.TextOut({box.left + 1, box.top + 1}, "Mission");
            canvas.SetTextColor(0);
            canvas.TextOut({box.left + 1, box.top + 20}, "Count = 3");
            canvas.Restore();
        }
    }
};

const ui::DialogTemplate kSettings = {
    213,
    "Random Trigger",
    {150, 60},
    {
        {-1, ControlKind::Static, "Count", {8, 10}, {30, 10}},
        {1006, ControlKind::Edit, "", {40, 8}, {50, 12}},
        {1033, ControlKind::CheckBox, "Silent", {8, 26}, {60, 10}, ui::kCsAuto},
        {ui::kIdOk, ControlKind::PushButton, "OK", {96, 8}, {46, 14}, ui::kCsDefault},
        {ui::kIdCancel, ControlKind::PushButton, "Cancel", {96, 26}, {46, 14}},
    },
};

// The editor's windows: with a document, a main frame with menus and bars and
// a graph in a child window; else the backend alone.
struct Editor : ImGuiTestEditor
{
    explicit Editor(bool withDocument) : ImGuiTestEditor(400, 300)
    {
        if (!backend || !withDocument) return;
        const ui::Menu menu = {ui::MenuPopup("&File", {ui::MenuCommand("&New\tCtrl+N", ui::kIdFileNew)}),
                               ui::MenuPopup("&Help", {})};
        ui::FrameWindow& frame = OpenMainFrame(menu);
        frame.LoadToolBar({ui::kIdFileNew, ui::kIdFileOpen, ui::kIdSeparator, ui::kIdAppAbout});
        frame.SetIndicators({ui::kIdSeparator, ui::kIdIndicatorCaps, ui::kIdIndicatorNum});
        NewDocument([] { return new GraphView; }, {8, 8, 300, 220});
    }
};

TEST(ImGuiBackend, AFrameWithAChildWindowAndAnOpenModalDialogMatchesItsGolden)
{
    Editor editor(true);
    ASSERT_NE(editor.backend, nullptr);
    ui::Dialog dialog(kSettings);
    int32_t frames = 0;
    std::string compared = "no frame was compared";
    editor.backend->SetFrameListener(
        [&]
        {
            // The pop-up takes a frame to open and one to find its place.
            if (++frames < 4)
            {
                editor.app.PostMessage(ui::kNoWindow, ui::kWmUser);
                return;
            }
            compared = CompareWithGolden(*editor.backend->GetBackBuffer(),
                                         "tests/platform/uiimgui/golden/editor_frame.png", 3, 0.002);
            dialog.EndDialog(ui::kIdCancel);
        });
    EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
    EXPECT_EQ(compared, "");
    EXPECT_EQ(frames, 4);
}

TEST(ImGuiBackend, APressAndReleaseInOnePollStillClickTheButton)
{
    Editor editor(false);
    ASSERT_NE(editor.backend, nullptr);
    const ui::DialogTemplate tool = {
        310, "Light", {100, 40}, {{1081, ControlKind::PushButton, "Close", {10, 10}, {60, 16}}}, true};
    class ToolWindow : public ui::Dialog
    {
    public:
        explicit ToolWindow(const ui::DialogTemplate& t) : ui::Dialog(t)
        {
            OnNotify(1081, ui::kBnClicked, [this] { ++clicks; });
        }
        int32_t clicks = 0;
    } window(tool);
    ASSERT_TRUE(window.Create());
    editor.backend->Present(editor.app);
    // The window is centred; its client area starts below a title bar of one frame height (19).
    const ui::Size size = ui::DialogUnitsToPixels(tool.size);
    const ui::Rect button = window.GetControl(1081)->GetRect();
    const int32_t x = (400 - size.cx) / 2 + button.left + 5;
    const int32_t y = (300 - (size.cy + 19)) / 2 + 19 + button.top + 5;
    editor.backend->HandleInput(os::kMsgMouseMove, 0, os::PackPoint(x, y));
    editor.backend->HandleInput(os::kMsgLButtonDown, os::kMkLButton, os::PackPoint(x, y));
    editor.backend->HandleInput(os::kMsgLButtonUp, 0, os::PackPoint(x, y));
    for (int i = 0; i < 3; ++i)
    {
        editor.backend->Present(editor.app);
        editor.app.PumpAll();
    }
    EXPECT_EQ(window.clicks, 1);
    EXPECT_EQ(editor.backend->GetFramesDrawn(), 4);
    EXPECT_EQ(editor.app.GetForegroundWindow(), window.Id());
}

} // namespace
