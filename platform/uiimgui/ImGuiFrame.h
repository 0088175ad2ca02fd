#pragma once
// One ImGui frame of an application's windows (the backend's inner part): the
// main frame with its bars, the child frames with their views, the modeless
// dialogs, and the stack of modal pop-ups. Nothing of the application runs
// while the frame is built: what the user did is posted, and changes of
// geometry and activation wait in `after` until the frame is drawn.
#include "platform/ui/Backend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CommandTables.h"
#include "platform/ui/IconFile.h"
#include "platform/uiimgui/ImGuiBackend.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui
{

class Control;
class ChildFrame;
class Dialog;
class FrameWindow;
class ImGuiRenderer;
class View;

struct ImGuiBackend::Modal
{
    enum class Kind : uint8_t
    {
        Dialog,
        Box,
        Color,
        File,
        Preview,
    };
    Kind kind = Kind::Dialog;
    WindowId dialog = kNoWindow;
    MessageBoxRequest box;
    ColorRequest color;
    FileRequest file;
    // Print Preview's pages, held as icons so that the renderer keeps their
    // textures while the preview is open; the page shown.
    std::string previewTitle;
    std::vector<std::shared_ptr<const Icon>> pages;
    size_t page = 0;
    // The pop-up's own state: the colour being picked, the name being typed.
    float picked[3] = {0.0f, 0.0f, 0.0f};
    std::string name;
    std::vector<std::string> listing;
    bool opened = false;
    // Set when the user answered.
    std::optional<int32_t> answer;
};

// What a frame remembers of the frames before it.
struct ImGuiBackend::FrameState
{
    // Per window: the model state last shown, to tell the user's changes from the program's.
    std::map<WindowId, Point> viewScroll;
    std::map<WindowId, int32_t> dialogFocus;
    WindowId activeChild = kNoWindow;
    WindowId focused = kNoWindow;
    // The view that took a left press keeps the mouse until the release.
    WindowId capture = kNoWindow;
    int32_t cascade = 0;
    // Filled anew by every frame.
    ImGuiBackend::ShownPlaces shown;
    // Views paint into this one in turn: its record keeps its room from frame
    // to frame, so a large graph does not grow a new list every frame.
    Canvas paint;
};

struct ImGuiFrame
{
    Application& app;
    ImGuiRenderer& renderer;
    ImGuiBackend::FrameState& state;
    const std::vector<std::pair<uint32_t, bool>>& keys;
    const FileSource* files;
    std::vector<std::function<void()>>& after;
    int32_t width;
    int32_t height;

    void Build(const std::vector<std::shared_ptr<ImGuiBackend::Modal>>& modals);

private:
    void MainFrame(FrameWindow& main);
    void MenuItems(const std::vector<MenuItem>& items, WindowId main);
    void ToolBar(FrameWindow& main);
    void StatusBar(FrameWindow& main);
    void Child(FrameWindow& main, ChildFrame& child, int32_t index, int32_t arrangement);
    void ViewContent(View& view);
    void ModelessDialog(Dialog& dialog);
    void DialogContent(Dialog& dialog);
    void ControlWidget(Dialog& dialog, Control& control);
    void Modals(const std::vector<std::shared_ptr<ImGuiBackend::Modal>>& modals, size_t index);
    void CloseEndedModal(size_t index);
    void ModalContent(ImGuiBackend::Modal& modal);
    void PreviewContent(ImGuiBackend::Modal& modal);
    void ButtonMouse(Control& control, bool hovered);
    void NoteFocus(WindowId window);
    float TopOfClients() const;
};

} // namespace ui
