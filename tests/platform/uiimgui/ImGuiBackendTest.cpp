// The ImGui backend without a window, drawing on the graphics layer's OpenGL
// device (llvmpipe without a GPU): a frame of the editor's windows read back
// against its golden picture, a click given as the window layer gives it, and
// Print Preview in a window of its own, shown and closed; the buttons a
// view's mouse moves carry.
#include "platform/uiimgui/ImGuiBackend.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/window/WindowConstants.h"
#include "tests/support/doubles/ScriptedWindowSystem.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krImGuiTestEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    explicit Editor(
        bool withDocument, std::function<ui::View*()> makeView = [] { return new GraphView; })
        : ImGuiTestEditor(400, 300)
    {
        if (!backend || !withDocument) return;
        const ui::Menu menu = {ui::MenuPopup("&File", {ui::MenuCommand("&New\tCtrl+N", ui::kIdFileNew)}),
                               ui::MenuPopup("&Help", {})};
        ui::FrameWindow& frame = OpenMainFrame(menu);
        frame.LoadToolBar({ui::kIdFileNew, ui::kIdFileOpen, ui::kIdSeparator, ui::kIdAppAbout});
        frame.SetIndicators({ui::kIdSeparator, ui::kIdIndicatorCaps, ui::kIdIndicatorNum});
        NewDocument(std::move(makeView), {8, 8, 300, 220});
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

// The picture presented last stays shown while the frames would draw it again.
TEST(ImGuiBackend, OnlyAFrameThatChangesThePictureIsDrawnAndPresented)
{
    Editor editor(false);
    ASSERT_NE(editor.backend, nullptr);
    const ui::DialogTemplate tool = {
        311, "Tool", {100, 40}, {{1082, ControlKind::PushButton, "Go", {10, 10}, {60, 16}}}, true};
    ui::Dialog window(tool);
    ASSERT_TRUE(window.Create());
    const gfx::Device& device = editor.backend->GetDevice();
    const auto frames = [&editor](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            editor.backend->Present(editor.app);
            editor.app.PumpAll();
        }
    };
    // A new window takes frames to find its place.
    frames(4);
    const uint64_t steady = device.PresentCount();
    EXPECT_GE(steady, 1u);
    frames(3);
    EXPECT_EQ(device.PresentCount(), steady);
    EXPECT_EQ(editor.backend->GetFramesDrawn(), 7);

    // The pointer over the button lights it up: that frame is drawn, the ones like it after it are not.
    const ui::Rect button = editor.backend->GetShownPlaces().windows.at(window.GetControl(1082)->Id());
    editor.backend->HandleInput(
        os::kMsgMouseMove, 0,
        os::PackPoint((button.left + button.right) / 2, (button.top + button.bottom) / 2));
    frames(3);
    EXPECT_EQ(device.PresentCount(), steady + 1);
}

// The buttons each mouse move and press reached the view with.
class RecordingView : public ui::ScrollView
{
public:
    std::vector<uint32_t> moves;
    int32_t presses = 0;

protected:
    void OnMouseMove(uint32_t flags, ui::Point point) override
    {
        moves.push_back(flags & (ui::kMkLButton | ui::kMkRButton));
        ui::ScrollView::OnMouseMove(flags, point);
    }
    void OnLButtonDown(uint32_t flags, ui::Point point) override
    {
        ++presses;
        ui::ScrollView::OnLButtonDown(flags, point);
    }
};

// A move that comes in one poll with a press happened before the press (it must
// not drag what the view has selected); one that comes with a release happened
// while the button was held (the drag's last step).
TEST(ImGuiBackend, AMoveCarriesTheButtonsAsTheyWereBeforeThePollsPressOrRelease)
{
    RecordingView* view = nullptr;
    Editor editor(true, [&view] { return view = new RecordingView; });
    ASSERT_NE(editor.backend, nullptr);
    ASSERT_NE(view, nullptr);
    const auto frame = [&editor]
    {
        editor.backend->Present(editor.app);
        editor.app.PumpAll();
    };
    frame();
    const auto shown = editor.backend->GetShownPlaces().windows;
    ASSERT_EQ(shown.count(view->Id()), 1u);
    const ui::Rect area = shown.at(view->Id());
    const int32_t x = (area.left + area.right) / 2, y = (area.top + area.bottom) / 2;
    editor.backend->HandleInput(os::kMsgMouseMove, 0, os::PackPoint(x - 20, y - 20));
    frame();
    view->moves.clear();
    editor.backend->HandleInput(os::kMsgMouseMove, 0, os::PackPoint(x, y));
    editor.backend->HandleInput(os::kMsgLButtonDown, os::kMkLButton, os::PackPoint(x, y));
    frame();
    EXPECT_EQ(view->presses, 1);
    EXPECT_EQ(view->moves, std::vector<uint32_t>{0u});
    view->moves.clear();
    editor.backend->HandleInput(os::kMsgMouseMove, os::kMkLButton, os::PackPoint(x + 10, y + 10));
    editor.backend->HandleInput(os::kMsgLButtonUp, 0, os::PackPoint(x + 10, y + 10));
    frame();
    EXPECT_EQ(view->moves, std::vector<uint32_t>{uint32_t(ui::kMkLButton)});
}

// A red box at the drawing's origin.
class BoxView : public ui::View
{
protected:
    void OnDraw(ui::Canvas& canvas) override
    {
        canvas.SelectBrush({ui::Rgb(255, 0, 0)});
        canvas.Rectangle({0, 0, 100, 50});
    }
};

TEST(ImGuiBackend, PrintPreviewShowsThePageInAWindowUntilCloseIsPressed)
{
    os::ScriptedWindowSystem system;
    os::WindowSystem* before = os::SetWindowSystem(&system);
    {
        ui::ImGuiBackendOptions options;
        options.makeWindow = true;
        options.graphics = "cpu";
        options.width = 400;
        options.height = 300;
        options.fixedFrameTime = 1.0 / 60.0;
        std::string why;
        std::unique_ptr<ui::ImGuiBackend> backend = ui::ImGuiBackend::Create(options, why);
        ASSERT_NE(backend, nullptr) << why;
        ui::Application app;
        app.MakeCurrent();
        app.SetBackend(backend.get());
        BoxView view;
        int32_t frames = 0;
        int32_t clickedAt = 0;
        bool redInTheBox = false;
        int32_t sheetWidth = 0;
        backend->SetFrameListener(
            [&]
            {
                ++frames;
                if (frames > 600) app.PostQuitMessage(0); // hang guard: Close never took
                // Without input the loop waits for a message: one more frame.
                app.PostMessage(ui::kNoWindow, ui::kWmUser);
                // The pop-up takes a frame to open and one to find its place.
                if (frames != 4) return;
                const std::vector<uint32_t> pixels = SurfacePixels(*backend->GetBackBuffer());
                const auto at = [&pixels](int32_t x, int32_t y)
                { return pixels[size_t(y) * 400 + size_t(x)] & 0xFFFFFFu; };
                // The sheet is the only white there: its top row is margin.
                for (int32_t y = 0; y < 300 && !clickedAt; ++y)
                    for (int32_t x = 0; x < 400; ++x)
                    {
                        if (at(x, y) != 0xFFFFFFu) continue;
                        while (x + sheetWidth < 400 && at(x + sheetWidth, y) == 0xFFFFFFu)
                            ++sheetWidth;
                        // The box lies in the sheet's margin of 36 points of 595.
                        const double scale = double(sheetWidth) / 595.0;
                        const uint32_t box = at(x + int32_t(86 * scale), y + int32_t(61 * scale));
                        redInTheBox = (box >> 16) > 200 && (box & 0xFFFFu) < 0x4040u;
                        // Close stands just above the sheet, at its left edge.
                        const intptr_t point = os::PackPoint(x + 40, y - 13);
                        backend->HandleInput(os::kMsgMouseMove, 0, point);
                        backend->HandleInput(os::kMsgLButtonDown, os::kMkLButton, point);
                        backend->HandleInput(os::kMsgLButtonUp, 0, point);
                        clickedAt = frames;
                        break;
                    }
            });
        view.PrintPreview();
        EXPECT_GT(sheetWidth, 20);
        EXPECT_TRUE(redInTheBox);
        EXPECT_EQ(clickedAt, 4);
        EXPECT_LT(frames, 20) << "Close ended the preview";
        EXPECT_FALSE(app.IsQuitting());
        app.SetBackend(nullptr);
    }
    os::SetWindowSystem(before);
}

} // namespace
