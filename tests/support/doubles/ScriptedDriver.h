#pragma once
// The backend tests drive an application with: it plays the user. Each action
// (mouse, keys, wheel, commands, controls, idle passes) posts what the user
// would cause and handles every message that follows before it returns, so a
// test reads the result at once. Modal dialogs, message boxes and the colour
// and file choosers take the answers queued for them, in order; a modal dialog
// or chooser with no answer waiting, or a dialog its answer left open, is
// reported to the failure sink at once and cancelled, so a test never hangs.
// A box with only an OK button needs no answer, nor does Print Preview, which
// is closed at once. Beeps, boxes and choosers are
// recorded, and a view's drawing can be read as its recorded draw calls.
//
// Input goes only where a user could give it: to an enabled window whose
// top-level window is enabled (not the owner of an open modal dialog).
#include "platform/ui/Backend.h"
#include "platform/ui/Canvas.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ui
{

class Application;
class Dialog;
class View;
class Window;

class ScriptedDriver : public Backend
{
public:
    using FailureSink = std::function<void(const std::string& what)>;
    using ModalAnswer = std::function<void(Dialog& dialog)>;

    // Becomes the application's backend until it goes, and makes the
    // application the calling thread's current one.
    ScriptedDriver(Application& app, FailureSink fail);
    // Reports answers never used.
    ~ScriptedDriver() override;

    // Mouse actions on a window, at a point of its client area.
    void MouseMove(const Window& window, Point point, uint32_t keys = 0);
    void Click(const Window& window, Point point, uint32_t keys = 0);
    void DoubleClick(const Window& window, Point point, uint32_t keys = 0);
    void RightClick(const Window& window, Point point, uint32_t keys = 0);
    // Press at `from`, moves in `steps` equal steps, release at `to`.
    void Drag(const Window& window, Point from, Point to, uint32_t keys = 0, int32_t steps = 1);
    // Notches of kWheelDelta, up for positive deltas.
    void Wheel(const Window& window, int32_t delta, Point point = {}, uint32_t keys = 0);
    // Down and up of a key; held keys (HoldKey) count as modifiers meanwhile.
    void Key(const Window& window, uint32_t key);
    void HoldKey(uint32_t key, bool held);
    // A menu command as the main frame receives it; false (nothing runs)
    // when the command is disabled.
    bool Command(uint32_t id);

    // Controls of a dialog: a click (press and release over it), a typed
    // text, an entry chosen, a slider moved.
    void ClickControl(const Dialog& dialog, int32_t id);
    void SetControlText(const Dialog& dialog, int32_t id, const std::string& text);
    void SelectItem(const Dialog& dialog, int32_t id, int32_t index);
    void SetSliderPos(const Dialog& dialog, int32_t id, int32_t position);

    // Idle passes as the application's loop makes them: the waiting messages
    // are handled, then OnIdle is called once (its count restarts after
    // messages were handled).
    void Idle(int32_t passes);
    // Handles every waiting message.
    void Settle();
    void SetForeground(WindowId window) { foreground_ = window; }

    void AnswerModal(ModalAnswer answer) { modals_.push_back(std::move(answer)); }
    void AnswerMessageBox(int32_t answer) { boxes_.push_back(answer); }
    void AnswerColor(std::optional<ColorRef> answer) { colors_.push_back(answer); }
    void AnswerFile(std::optional<std::string> answer) { files_.push_back(std::move(answer)); }

    const std::vector<uint32_t>& GetBeeps() const { return beeps_; }
    const std::vector<MessageBoxRequest>& GetMessageBoxes() const { return boxRequests_; }
    const std::vector<ColorRequest>& GetColorRequests() const { return colorRequests_; }
    const std::vector<FileRequest>& GetFileRequests() const { return fileRequests_; }
    const std::vector<PrintPreviewRequest>& GetPrintPreviews() const { return previews_; }
    // What the view draws now.
    std::vector<DrawCall> DrawCalls(View& view) const;

    // Backend.
    void Wait(Application& app) override;
    void RunModal(Application& app, Dialog& dialog) override;
    int32_t MessageBox(Application& app, const MessageBoxRequest& request) override;
    void Beep(uint32_t type) override { beeps_.push_back(type); }
    std::optional<ColorRef> ChooseColor(Application& app, const ColorRequest& request) override;
    std::optional<std::string> ChooseFile(Application& app, const FileRequest& request) override;
    void ShowPrintPreview(Application& /*app*/, const PrintPreviewRequest& request) override
    {
        previews_.push_back(request);
    }
    WindowId GetForegroundWindow(const Application& app) const override;
    bool IsKeyDown(uint32_t key) const override { return held_.count(key) != 0; }

private:
    // Posts to the window when a user could reach it; false (reported) otherwise.
    bool Post(const Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool CanReach(const Window& window);
    // A button pressed and released over the window.
    void Press(const Window& window, Point point, uint32_t keys, uint32_t down, uint32_t up, uint32_t held);
    class Control* FindControl(const Dialog& dialog, int32_t id);

    Application& app_;
    FailureSink fail_;
    WindowId foreground_ = kNoWindow;
    std::set<uint32_t> held_;
    int32_t idleCount_ = 0;
    std::deque<ModalAnswer> modals_;
    std::deque<int32_t> boxes_;
    std::deque<std::optional<ColorRef>> colors_;
    std::deque<std::optional<std::string>> files_;
    std::vector<uint32_t> beeps_;
    std::vector<MessageBoxRequest> boxRequests_;
    std::vector<ColorRequest> colorRequests_;
    std::vector<FileRequest> fileRequests_;
    std::vector<PrintPreviewRequest> previews_;
};

} // namespace ui
