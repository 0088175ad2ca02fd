/*
 * A backend that plays the user against an Application. Each input action checks that the target
 * window is reachable, posts the messages a user would cause, and pumps them before it returns.
 * Between steps it finds the window again by id, because handling a message may destroy the
 * window. Modal dialogs, message boxes and choosers take answers the test queued beforehand and
 * report to the failure sink when none is waiting. Requests, beeps and previews are recorded. The
 * driver becomes the backend when constructed and, when destroyed, removes itself and reports
 * answers that were never used.
 */
#include "tests/support/doubles/ScriptedDriver.h"

#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui
{
namespace
{

std::string Describe(const Window& window)
{
    // Gives text such as: window 7 "OK", for failure messages.
    return "window " + std::to_string(window.Id()) + " \"" + window.GetText() + "\"";
}

} // namespace

ScriptedDriver::ScriptedDriver(Application& app, FailureSink fail) : app_(app), fail_(std::move(fail))
{
    // The application is made current first, and then its backend calls come here until the
    // destructor resets them.
    app_.MakeCurrent();
    app_.SetBackend(this);
}

ScriptedDriver::~ScriptedDriver()
{
    app_.SetBackend(nullptr);
    // Only the four answer queues are counted; for example, one modal answer and two box answers
    // left over report 3.
    const size_t unused = modals_.size() + boxes_.size() + colors_.size() + files_.size();
    if (unused > 0) fail_(std::to_string(unused) + " queued answers were never asked for");
}

bool ScriptedDriver::CanReach(const Window& window)
{
    // Climbs parent links to the top-level window. Only the window itself and that top window are
    // checked for being enabled, so a disabled owner of an open modal dialog blocks input to all
    // of its children.
    const Window* top = &window;
    while (top->GetParent())
        top = top->GetParent();
    return window.IsCreated() && window.IsEnabled() && top->IsEnabled();
}

bool ScriptedDriver::Post(const Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Nothing is posted to an unreachable window; callers stop their sequence when this returns
    // false.
    if (!CanReach(window))
    {
        fail_("input for " + Describe(window) + ", which the user cannot reach");
        return false;
    }
    app_.PostMessage(window.Id(), message, wParam, lParam);
    return true;
}

void ScriptedDriver::Settle()
{
    app_.PumpAll();
}

void ScriptedDriver::MouseMove(const Window& window, Point point, uint32_t keys)
{
    if (Post(window, kWmMouseMove, keys, PackPoint(point.x, point.y))) Settle();
}

void ScriptedDriver::Press(const Window& window, Point point, uint32_t keys, uint32_t down, uint32_t up,
                           uint32_t held)
{
    const WindowId id = window.Id();
    // held is added only to the down message's key flags, so the release reports the button as up.
    if (!Post(window, down, keys | held, PackPoint(point.x, point.y))) return;
    Settle();
    // The press may have closed the window.
    if (Window* still = app_.FindWindow(id)) Post(*still, up, keys, PackPoint(point.x, point.y));
    Settle();
}

void ScriptedDriver::Click(const Window& window, Point point, uint32_t keys)
{
    Press(window, point, keys, kWmLButtonDown, kWmLButtonUp, kMkLButton);
}

void ScriptedDriver::DoubleClick(const Window& window, Point point, uint32_t keys)
{
    const WindowId id = window.Id();
    // The second press uses the double-click message as its down, so the window sees down, up,
    // double-click, up. It is skipped if the first click closed the window.
    Click(window, point, keys);
    if (Window* still = app_.FindWindow(id))
        Press(*still, point, keys, kWmLButtonDblClk, kWmLButtonUp, kMkLButton);
}

void ScriptedDriver::RightClick(const Window& window, Point point, uint32_t keys)
{
    Press(window, point, keys, kWmRButtonDown, kWmRButtonUp, kMkRButton);
}

void ScriptedDriver::Drag(const Window& window, Point from, Point to, uint32_t keys, int32_t steps)
{
    const WindowId id = window.Id();
    if (!Post(window, kWmLButtonDown, keys | kMkLButton, PackPoint(from.x, from.y))) return;
    Settle();
    // Fewer than one step counts as one. Each point is an integer fraction of the way: from (0,0)
    // to (10,5) in 3 steps moves to (3,1), (6,3), then exactly (10,5).
    steps = std::max(steps, 1);
    for (int32_t i = 1; i <= steps; ++i)
    {
        Window* still = app_.FindWindow(id);
        // If the window is gone, the drag ends here and no release is sent.
        if (!still) return;
        const Point at{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        Post(*still, kWmMouseMove, keys | kMkLButton, PackPoint(at.x, at.y));
        Settle();
    }
    if (Window* still = app_.FindWindow(id)) Post(*still, kWmLButtonUp, keys, PackPoint(to.x, to.y));
    Settle();
}

void ScriptedDriver::Wheel(const Window& window, int32_t delta, Point point, uint32_t keys)
{
    // Key flags fill the low 16 bits and the delta, cut to a signed 16-bit value, fills the next
    // 16: a delta of -120 puts 0xFF88 there.
    const uintptr_t wParam = (keys & 0xFFFFu) | uintptr_t(uint16_t(int16_t(delta))) << 16;
    if (Post(window, kWmMouseWheel, wParam, PackPoint(point.x, point.y))) Settle();
}

void ScriptedDriver::Key(const Window& window, uint32_t key)
{
    const WindowId id = window.Id();
    // The up message goes only to a window still found by the id; Settle runs after each half.
    if (!Post(window, kWmKeyDown, key, 1)) return;
    Settle();
    if (Window* still = app_.FindWindow(id)) Post(*still, kWmKeyUp, key, 1 | intptr_t(0xC000) << 16);
    Settle();
}

void ScriptedDriver::HoldKey(uint32_t key, bool held)
{
    // Only changes what IsKeyDown answers; no message is posted.
    if (held)
        held_.insert(key);
    else
        held_.erase(key);
}

bool ScriptedDriver::Command(uint32_t id)
{
    // A disabled command is refused before anything is posted. With a main frame, the command goes
    // through its queue and fails like any input when the frame can't be reached. Without one, the
    // application routes the command itself and that result is returned.
    if (!app_.GetCommandState(id).enabled) return false;
    if (FrameWindow* main = app_.GetMainWindow())
    {
        if (!Post(*main, kWmCommand, MakeCommandParam(id, 0), 0)) return false;
        Settle();
        return true;
    }
    const bool ran = app_.RouteCommand(id);
    Settle();
    return ran;
}

Control* ScriptedDriver::FindControl(const Dialog& dialog, int32_t id)
{
    Control* control = dialog.GetControl(id);
    if (!control) fail_("no control " + std::to_string(id) + " in " + Describe(dialog));
    return control;
}

void ScriptedDriver::ClickControl(const Dialog& dialog, int32_t id)
{
    // The click lands at client point (1,1) of the control.
    if (Control* control = FindControl(dialog, id)) Click(*control, {1, 1});
}

void ScriptedDriver::SetControlText(const Dialog& dialog, int32_t id, const std::string& text)
{
    Control* control = FindControl(dialog, id);
    // A missing control has already been reported; an unreachable one is skipped without a report.
    if (!control || !CanReach(*control)) return;
    control->UserSetText(text);
    Settle();
}

void ScriptedDriver::SelectItem(const Dialog& dialog, int32_t id, int32_t index)
{
    Control* control = FindControl(dialog, id);
    if (!control || !CanReach(*control)) return;
    // An index outside 0 to count-1 is reported, and UserSelect is then called with it as given.
    if (index < 0 || index >= control->GetCount())
        fail_("no entry " + std::to_string(index) + " in control " + std::to_string(id));
    control->UserSelect(index);
    Settle();
}

void ScriptedDriver::SetSliderPos(const Dialog& dialog, int32_t id, int32_t position)
{
    Control* control = FindControl(dialog, id);
    if (!control || !CanReach(*control)) return;
    control->UserSetPos(position);
    Settle();
}

void ScriptedDriver::Idle(int32_t passes)
{
    // Stops early once the application quits. The idle count restarts at 0 when a pass handled
    // messages or OnIdle returned false. Three quiet passes with OnIdle always true call
    // OnIdle(0), OnIdle(1), OnIdle(2).
    for (int32_t pass = 0; pass < passes && !app_.IsQuitting(); ++pass)
    {
        if (app_.PumpAll() > 0) idleCount_ = 0;
        if (app_.IsQuitting()) return;
        if (!app_.OnIdle(idleCount_++)) idleCount_ = 0;
    }
}

std::vector<DrawCall> ScriptedDriver::DrawCalls(View& view) const
{
    // A fresh canvas on each call, so the result holds only this paint.
    Canvas canvas;
    view.Paint(canvas);
    return canvas.GetCalls();
}

void ScriptedDriver::Wait(Application& app)
{
    // Nothing will come: the script gives input only from its own steps.
    fail_("the application waits for input that no step of the script gives");
    // Posting quit ends the application's loop, so the test goes on.
    app.PostQuitMessage(-1);
}

void ScriptedDriver::RunModal(Application& app, Dialog& dialog)
{
    if (modals_.empty())
    {
        fail_("modal dialog \"" + dialog.GetTemplate().caption + "\" opened with no answer queued");
        dialog.EndDialog(kIdCancel);
        return;
    }
    // Answers are used in queue order. After the answer runs, messages are pumped one at a time
    // until the dialog ends or PumpOnce returns false.
    const ModalAnswer answer = std::move(modals_.front());
    modals_.pop_front();
    answer(dialog);
    while (!dialog.HasEnded() && app.PumpOnce())
    {
    }
    // A quitting application may leave the dialog open without a report.
    if (!dialog.HasEnded() && !app.IsQuitting())
    {
        fail_("modal dialog \"" + dialog.GetTemplate().caption + "\" left open by its answer");
        dialog.EndDialog(kIdCancel);
    }
}

int32_t ScriptedDriver::MessageBox(Application& /*app*/, const MessageBoxRequest& request)
{
    boxRequests_.push_back(request);
    // Every box is recorded. A queued answer is used first, even for an OK-only box, which
    // otherwise gets kIdOk without a report. Other boxes with no answer are reported and get
    // DefaultMessageBoxAnswer for their flags.
    if (!boxes_.empty())
    {
        const int32_t answer = boxes_.front();
        boxes_.pop_front();
        return answer;
    }
    if ((request.flags & kMbButtonsMask) == kMbOk) return kIdOk;
    fail_("message box \"" + request.text + "\" shown with no answer queued");
    return DefaultMessageBoxAnswer(request.flags);
}

std::optional<ColorRef> ScriptedDriver::ChooseColor(Application& /*app*/, const ColorRequest& request)
{
    colorRequests_.push_back(request);
    // The request is recorded before the queue is checked; a queued nullopt is returned like any
    // other answer, without a report.
    if (colors_.empty())
    {
        fail_("colour chooser shown with no answer queued");
        return std::nullopt;
    }
    const std::optional<ColorRef> answer = colors_.front();
    colors_.pop_front();
    return answer;
}

std::optional<std::string> ScriptedDriver::ChooseFile(Application& /*app*/, const FileRequest& request)
{
    // Same rules as ChooseColor: record first, then use the queued answer or report its absence.
    fileRequests_.push_back(request);
    if (files_.empty())
    {
        fail_("file chooser shown with no answer queued");
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(files_.front());
    files_.pop_front();
    return answer;
}

WindowId ScriptedDriver::GetForegroundWindow(const Application& /*app*/) const
{
    // Whatever SetForeground last set, and kNoWindow until it is called.
    return foreground_;
}

} // namespace ui
