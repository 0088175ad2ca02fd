// The round trip's scripted edit of the demo mission through the ImGui
// backend on a window of its own (SDL's dummy driver, drawn on llvmpipe
// without a GPU), the user's input arriving as the window layer's messages;
// after the save the editor's frame is read back and checked: the world
// nodes' bodies, the selected node's, a new link in the normal kind's pen
// between its two boxes, the palette's tools each with its icon (the one
// whose icon file is missing with its caption) and the tool bar's test runs
// by their captions.
#include "editor/krEditNode.h"
#include "editor/krToolButton.h"
#include "editor/shell/CMainFrame.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/shell/krEditorPalette.h"
#include "editor/world/krEditWorldNode.h"
#include "game/missions/actions/krHurtEntity.h"
#include "game/modes/krCheckpoint.h"
#include "tests/editor/shell/krMissionEditorRig.h"
#include "tests/editor/shell/roundtrip/krImGuiEditorUser.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krGoldenImage.h"
#include "tools/editoricons/PaletteIcons.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Room for the whole demo graph at zoom 100, the rows the edit adds below it
// and the palette beside it, and little more: every frame's pixels are drawn
// in software.
constexpr int32_t kFrameWidth = 1900;
constexpr int32_t kFrameHeight = 1560;
constexpr int32_t kChildWidth = 1620;
// Below the graph's lowest node, the edit's nodes and its last click reach so far.
constexpr int32_t kEditRowsBelow = 460;

// The frame's pixels, read back through the graphics layer.
class FramePixels
{
public:
    explicit FramePixels(const gfx::Surface& surface) : pixels_(SurfacePixels(surface)) {}
    krColorRef At(ui::Point point) const
    {
        if (point.x < 0 || point.y < 0 || point.x >= kFrameWidth || point.y >= kFrameHeight)
            return 0xFFFFFFFFu;
        const uint32_t argb = pixels_[size_t(point.y) * kFrameWidth + size_t(point.x)];
        return krRGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }

private:
    std::vector<uint32_t> pixels_;
};

// Within that reach of the colour (a smoothed line's by default), channel by channel.
bool NearColour(krColorRef seen, krColorRef pen, int32_t reach = 96)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int32_t((seen >> shift) & 0xFF) - int32_t((pen >> shift) & 0xFF)) > reach) return false;
    return true;
}

// "Count Trigger": its button shows its caption instead.
constexpr int32_t kToolWithoutIcon = 9;

// The pixels inside the rectangle (its edge left out) that pass the test.
template <class Test> int32_t CountPixels(const FramePixels& pixels, const ui::Rect& rect, Test test)
{
    int32_t count = 0;
    for (int32_t y = rect.top + 2; y < rect.bottom - 2; ++y)
        for (int32_t x = rect.left + 2; x < rect.right - 2; ++x)
            count += test(pixels.At({x, y})) ? 1 : 0;
    return count;
}

std::string Rgb(krColorRef color)
{
    return "(" + std::to_string(color & 0xFF) + ", " + std::to_string((color >> 8) & 0xFF) + ", " +
           std::to_string((color >> 16) & 0xFF) + ")";
}

TEST(EditorRoundTripWindow, TheScriptedEditThroughTheImGuiBackendShowsTheEditedGraph)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    MountedTestFolder folder;
    const std::vector<uint8_t> demo = mission::DemoMission();
    folder.Write("Scripts/Demo.krScript", std::string(demo.begin(), demo.end()));
    // The palette's icons as the demo data has them, but for one tool's.
    for (const krPaletteTool& tool : PaletteTools())
        if (tool.tool != kToolWithoutIcon)
        {
            const std::vector<uint8_t> icon = editoricons::PaletteIconFile(tool.text);
            folder.Write("Editor/" + krString(tool.text).ToUtf8() + ".ICO",
                         std::string(icon.begin(), icon.end()));
        }

    EngineRecord engine;
    engine.window = false;
    EditorGameWindows().clear();
    // The palette of this editor's own, made as its view opens, with the select tool as the program starts.
    CToolPaletteDlg::The().ForgetWindow();
    CToolPaletteDlg::The().SetCurrentTool(1);
    auto editor = std::make_unique<krMissionEditor>(std::make_unique<FakeEditorEngine>(engine));
    editor->MakeCurrent();
    ui::ImGuiBackendOptions options;
    options.makeWindow = true;
    options.width = kFrameWidth;
    options.height = kFrameHeight;
    options.fixedFrameTime = 1.0 / 60.0;
    std::string why;
    std::unique_ptr<ui::ImGuiBackend> backend = ui::ImGuiBackend::Create(options, why);
    ASSERT_NE(backend, nullptr) << why;
    editor->SetBackend(backend.get());
    // The editor lets go of its windows and of the backend before the backend goes, also after a failure.
    const std::shared_ptr<void> windowsGone(nullptr,
                                            [&editor](void*)
                                            {
                                                editor->CloseAllDocuments();
                                                if (ui::FrameWindow* frame = editor->GetMainWindow())
                                                    frame->DestroyWindow();
                                                CToolPaletteDlg::The().ForgetWindow();
                                                EditorGameWindows().clear();
                                                editor->SetBackend(nullptr);
                                            });
    editor->SetCommandLine({"Scripts\\Demo.krScript"});
    ASSERT_TRUE(editor->InitInstance());
    {
        // The mission's window placed before it is first shown.
        ui::FrameWindow* main = editor->GetMainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(main->GetActiveChild(), nullptr);
        main->GetActiveChild()->SetRect({0, 0, kChildWidth, kFrameHeight - 80});
        krImGuiEditorUser user(*backend, *editor);
        user.Settle();
        const std::optional<ui::Rect> palette = user.Place(&CToolPaletteDlg::The());
        ASSERT_TRUE(palette) << "the palette is shown";
        user.MoveWindow(CToolPaletteDlg::The(), {kChildWidth + 10, palette->top});

        // The view holds the graph and what the edit adds, so that every click lands on what it aims at.
        const krEditedMission opened = krEditedMission::Find();
        ASSERT_NE(opened.document, nullptr);
        const auto graphExtent = [&opened]
        {
            ui::Point extent{0, 0};
            for (const krEditNode* node : opened.document->nodes)
                extent = {std::max(extent.x, node->Box().right), std::max(extent.y, node->Box().bottom)};
            return extent;
        };
        const std::optional<ui::Rect> shown = user.Place(opened.view);
        ASSERT_TRUE(shown);
        ASSERT_LT(graphExtent().y + kEditRowsBelow, shown->bottom - shown->top);

        PlayDemoMissionEdit(user, "Scripts\\DemoEdited.krScript");
        EXPECT_LT(graphExtent().x, shown->right - shown->left);
        EXPECT_NE(folder.Read("Scripts/DemoEdited.krScript"), "<missing>");
        EXPECT_EQ(user.Boxes(), std::vector<std::string>{"Mission saved"});

        // A world node selected by a click on it, as the frame is read back.
        krEditedMission mission = krEditedMission::Find();
        ASSERT_NE(mission.view, nullptr);
        const std::vector<krEditNode*> hurts = mission.NodesOf<krHurtEntity>();
        const std::vector<krEditNode*> gates = mission.NodesOf<krCheckpoint>();
        ASSERT_FALSE(hurts.empty());
        ASSERT_FALSE(gates.empty());
        user.Click(*mission.view, krEditedMission::Inside(*hurts.back()));
        ASSERT_TRUE(hurts.back()->IsSelected());
        user.Settle();

        const std::optional<ui::Rect> client = user.Place(mission.view);
        ASSERT_TRUE(client);
        const auto screen = [&client](ui::Point graph) {
            return ui::Point{client->left + graph.x, client->top + graph.y};
        };
        const FramePixels pixels(*backend->GetBackBuffer());
        // Nodes the edit placed may lie over others: a point under another box shows that box.
        const auto underAnotherBox = [&mission](const krEditNode* except, ui::Point point)
        {
            for (const krEditNode* other : mission.document->nodes)
                if (other != except && other->Box().Contains(point)) return true;
            return false;
        };
        int32_t worldNodes = 0;
        for (krEditNode* node : mission.document->nodes)
        {
            if (node->GetFillColor() != kWorldFillColor) continue;
            // The body's lower right corner, where a body of one line may hold some of its text.
            const ui::Rect body = node->GetBodyRect();
            if (underAnotherBox(node, {body.right - 4, body.bottom - 4})) continue;
            ++worldNodes;
            const krColorRef expected = node->IsSelected() ? kWorldSelectedFillColor : kWorldFillColor;
            int32_t filled = 0;
            for (int32_t dy = 2; dy < 6; ++dy)
                for (int32_t dx = 2; dx < 10; ++dx)
                    filled += pixels.At(screen({body.right - dx, body.bottom - dy})) == expected;
            EXPECT_GE(filled, 8) << node->TitleText() << " shows "
                                 << Rgb(pixels.At(screen({body.right - 4, body.bottom - 4})));
        }
        EXPECT_GT(worldNodes, 20);

        // The new link from the first gate to the last hurt node, between their boxes.
        const ui::Point from = gates[0]->GetCentre(), to = hurts.back()->GetCentre();
        const ui::Rect fromBox = gates[0]->Box(), toBox = hurts.back()->Box();
        int32_t penPixels = 0, open = 0;
        for (int32_t i = 1; i < 200; ++i)
        {
            const ui::Point along{from.x + (to.x - from.x) * i / 200, from.y + (to.y - from.y) * i / 200};
            if (fromBox.Contains(along) || toBox.Contains(along) || underAnotherBox(nullptr, along)) continue;
            ++open;
            bool pen = false;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    pen = pen || NearColour(pixels.At(screen({along.x + dx, along.y + dy})),
                                            LinkColor(krLinkKind::Normal));
            penPixels += pen;
        }
        // Where no box lies over it, the line shows its pen (smoothed: near its colour, a pixel either side).
        EXPECT_GT(open, 5);
        EXPECT_GE(penPixels * 10, open * 9)
            << "the link's pen " << Rgb(LinkColor(krLinkKind::Normal)) << ": " << penPixels << " of " << open;

        // Every tool of the palette told apart: its icon's tile, or its caption in the text's black.
        for (const krPaletteTool& tool : PaletteTools())
        {
            const krPaletteEntry* entry = FindPaletteEntry(tool.tool);
            ASSERT_TRUE(entry && entry->button);
            const std::string name = krString(tool.text).ToUtf8();
            const std::optional<ui::Rect> button = user.Place(entry->button);
            ASSERT_TRUE(button) << name;
            const uint32_t tile = editoricons::TileColour(tool.text);
            const krColorRef tileColour = krRGB((tile >> 16) & 0xFF, (tile >> 8) & 0xFF, tile & 0xFF);
            const int32_t tiled = CountPixels(
                pixels, *button, [&](krColorRef seen) { return NearColour(seen, tileColour, 12); });
            const int32_t dark =
                CountPixels(pixels, *button, [](krColorRef seen) { return NearColour(seen, 0, 80); });
            if (tool.tool == kToolWithoutIcon)
            {
                EXPECT_EQ(entry->button->GetText(), name);
                EXPECT_GE(dark, 8) << name << " shows its caption";
                continue;
            }
            EXPECT_GE(tiled, 40) << name << " shows its icon";
        }
        // The tool bar's test runs by their captions.
        for (const char* caption : {"tool:Test run", "tool:Test run selection"})
            EXPECT_EQ(backend->GetShownPlaces().items.count(caption), 1u) << caption;
    }
}

} // namespace
