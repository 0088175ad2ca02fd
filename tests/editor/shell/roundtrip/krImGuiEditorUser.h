#pragma once
// The editor's user as the ImGui backend hears one: every action is the
// window layer's mouse, key and character messages given to the backend at
// the places its last frame showed, and frames are drawn until the action is
// done. An action is a list of steps, one played after each frame (a step
// waits while what it aims at is not shown yet). Answers to modal pop-ups
// wait until the pop-up is shown and then play their steps in the pop-up's
// own loop; a message box is answered with its first button.
#include "platform/ui/Application.h"
#include "platform/ui/CommandTables.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/uiimgui/ImGuiBackend.h"
#include "platform/uiimgui/ImGuiFrame.h"
#include "platform/window/WindowConstants.h"
#include "tests/program/krEditorRoundTripEdit.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

class krImGuiEditorUser : public krEditorUser
{
public:
    // Frames an action may take before the test fails (far beyond need).
    static constexpr int32_t kActionFrameGuard = 600;

    krImGuiEditorUser(ui::ImGuiBackend& backend, ui::Application& app) : backend_(backend), app_(app)
    {
        backend_.SetFrameListener([this] { OnFrame(); });
    }
    ~krImGuiEditorUser() override
    {
        backend_.SetFrameListener(nullptr);
        EXPECT_TRUE(modals_.empty()) << modals_.size() << " answers to modal dialogs never asked for";
        EXPECT_TRUE(files_.empty()) << files_.size() << " answers to file choosers never asked for";
    }

    void Click(const ui::Window& window, ui::Point point) override
    {
        Act({ClickAt([this, &window, point] { return Aim(window, point); }, NextToPlay())});
    }

    void DoubleClick(const ui::Window& window, ui::Point point) override
    {
        Act({[this, &window, point]
             {
                 const std::optional<ui::Point> at = Aim(window, point);
                 if (!at) return false;
                 Mouse(os::kMsgMouseMove, 0, *at);
                 for (int i = 0; i < 2; ++i)
                 {
                     Mouse(os::kMsgLButtonDown, os::kMkLButton, *at);
                     Mouse(os::kMsgLButtonUp, 0, *at);
                 }
                 return true;
             }});
    }
    void Drag(const ui::Window& window, ui::Point from, ui::Point to) override
    {
        std::vector<Step> steps;
        steps.push_back(
            [this, &window, from]
            {
                const std::optional<ui::Point> at = Aim(window, from);
                if (!at) return false;
                Mouse(os::kMsgMouseMove, 0, *at);
                Mouse(os::kMsgLButtonDown, os::kMkLButton, *at);
                return true;
            });
        for (int32_t i = 1; i <= 4; ++i)
        {
            const ui::Point along{from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4};
            steps.push_back(
                [this, &window, along]
                {
                    Mouse(os::kMsgMouseMove, os::kMkLButton, Aim(window, along).value_or(ui::Point{}));
                    return true;
                });
        }
        steps.push_back(
            [this, &window, to]
            {
                Mouse(os::kMsgLButtonUp, 0, Aim(window, to).value_or(ui::Point{}));
                return true;
            });
        Act(std::move(steps));
    }
    bool Command(uint32_t id) override
    {
        ui::FrameWindow* main = app_.GetMainWindow();
        if (!main || !app_.GetCommandState(id).enabled) return false;
        std::vector<Step> steps;
        if (!Shown().commands.count(id))
        {
            const std::string title = MenuHolding(main->GetCurrentMenu(), id);
            if (title.empty()) return false;
            steps.push_back(ClickAt([this, title] { return Centre(Item("menu:" + title)); }));
        }
        steps.push_back(ClickAt(
            [this, id]
            {
                const auto found = Shown().commands.find(id);
                return found == Shown().commands.end() ? std::nullopt : Centre(found->second);
            }));
        Act(std::move(steps));
        return true;
    }
    void SetControlText(const ui::Dialog& /*dialog*/, int32_t id, const std::string& text) override
    {
        const ui::Window* control = ControlOf(id);
        std::vector<Step> steps{ClickAt([this, control] { return Centre(Place(control)); })};
        AppendTyping(steps, text);
        Act(std::move(steps));
    }
    void ClickControl(const ui::Dialog& /*dialog*/, int32_t id) override
    {
        const ui::Window* control = ControlOf(id);
        Act({ClickAt([this, control] { return Centre(Place(control)); })});
    }
    void SelectItem(const ui::Dialog& /*dialog*/, int32_t id, int32_t index) override
    {
        const ui::Window* control = ControlOf(id);
        const std::string key = control ? std::to_string(control->Id()) : std::string("?");
        Act({ClickAt([this, key] { return Centre(Item("combo:" + key)); }),
             ClickAt([this, key, index]
                     { return Centre(Item("entry:" + key + ":" + std::to_string(index))); })});
    }
    void AnswerModal(std::function<void(ui::Dialog&)> answer) override
    {
        modals_.push_back(std::move(answer));
    }
    void AnswerFile(std::optional<std::string> answer) override { files_.push_back(std::move(answer)); }
    size_t BeepCount() const override { return size_t(backend_.GetBeepCount()); }
    std::vector<std::string> DrawnTexts(ui::View& view) override
    {
        ui::Canvas canvas;
        view.Paint(canvas);
        std::vector<std::string> texts;
        for (const ui::DrawCall& call : canvas.GetCalls())
            if (call.kind == ui::DrawKind::Text) texts.push_back(call.text);
        return texts;
    }

    // Frames drawn until nothing waits: what the last action caused is shown.
    void Settle(int32_t frames = 3)
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            backend_.Present(app_);
            app_.PumpAll();
        }
    }
    // A modeless window moved by its title bar so that its left top corner lands there.
    void MoveWindow(const ui::Window& window, ui::Point topLeft)
    {
        const std::optional<ui::Rect> shown = Place(&window);
        ASSERT_TRUE(shown) << "the window is shown";
        const ui::Point grip{shown->left + 30, shown->top + 6};
        const ui::Point target{topLeft.x + 30, topLeft.y + 6};
        Act({[this, grip]
             {
                 Mouse(os::kMsgMouseMove, 0, grip);
                 Mouse(os::kMsgLButtonDown, os::kMkLButton, grip);
                 return true;
             },
             [this, target]
             {
                 Mouse(os::kMsgMouseMove, os::kMkLButton, target);
                 return true;
             },
             [this, target]
             {
                 Mouse(os::kMsgLButtonUp, 0, target);
                 return true;
             }});
    }
    // Where the last frame showed the window, in the frame's pixels.
    std::optional<ui::Rect> Place(const ui::Window* window) const
    {
        if (!window) return std::nullopt;
        const auto found = Shown().windows.find(window->Id());
        if (found == Shown().windows.end()) return std::nullopt;
        return found->second;
    }
    // The texts of the message boxes answered.
    const std::vector<std::string>& Boxes() const { return boxes_; }

private:
    // True when done; false to be played again after the next frame.
    using Step = std::function<bool()>;

    const ui::ImGuiBackend::ShownPlaces& Shown() const { return backend_.GetShownPlaces(); }
    std::optional<ui::Rect> Item(const std::string& name) const
    {
        const auto found = Shown().items.find(name);
        if (found == Shown().items.end()) return std::nullopt;
        return found->second;
    }
    static std::optional<ui::Point> Centre(const std::optional<ui::Rect>& rect)
    {
        if (!rect) return std::nullopt;
        return ui::Point{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2};
    }
    // A point of the window's client area in the frame's pixels.
    std::optional<ui::Point> Aim(const ui::Window& window, ui::Point point) const
    {
        const std::optional<ui::Rect> shown = Place(&window);
        if (!shown) return std::nullopt;
        return ui::Point{shown->left + point.x, shown->top + point.y};
    }
    // The control of the dialog being answered.
    const ui::Window* ControlOf(int32_t id) const
    {
        const ui::Window* control = answering_ ? answering_->GetControl(id) : nullptr;
        EXPECT_NE(control, nullptr) << "control " << id << " of the dialog answered";
        return control;
    }
    // The title of the top-level menu that holds the command, as the frame shows it.
    static std::string MenuHolding(const std::vector<ui::MenuItem>& menu, uint32_t id)
    {
        const std::function<bool(const std::vector<ui::MenuItem>&)> holds =
            [&holds, id](const std::vector<ui::MenuItem>& items)
        {
            for (const ui::MenuItem& item : items)
                if (item.command == id || holds(item.items)) return true;
            return false;
        };
        for (const ui::MenuItem& item : menu)
            if (!item.items.empty() && holds(item.items)) return ui::MenuLabel(item.text);
        return {};
    }

    void Mouse(uint32_t message, uintptr_t keys, ui::Point at)
    {
        backend_.HandleInput(message, keys, os::PackPoint(at.x, at.y));
    }
    // Whether a step given now is played after the very next frame: its aim
    // in the last frame drawn is then the place in the frame before.
    bool NextToPlay() const { return !answering_ && steps_.empty(); }
    // The click waits until its place is the same in two frames running: a
    // pop-up's first frame is drawn hidden, at a place it leaves the frame after.
    // A click played after the next frame counts the last frame drawn as the first.
    Step ClickAt(std::function<std::optional<ui::Point>()> aim, bool nextToPlay = false)
    {
        std::optional<ui::Point> shownNow = nextToPlay ? aim() : std::nullopt;
        return [this, aim = std::move(aim), seen = shownNow]() mutable
        {
            const std::optional<ui::Point> at = aim();
            const bool steady = at && seen && at->x == seen->x && at->y == seen->y;
            seen = at;
            if (!steady) return false;
            Mouse(os::kMsgMouseMove, 0, *at);
            Mouse(os::kMsgLButtonDown, os::kMkLButton, *at);
            Mouse(os::kMsgLButtonUp, 0, *at);
            return true;
        };
    }
    void Key(uint32_t message, uintptr_t key) { backend_.HandleInput(message, key, 0); }
    // Ctrl+A over what the field holds, then the text character by character.
    void AppendTyping(std::vector<Step>& steps, const std::string& text)
    {
        steps.push_back(
            [this]
            {
                Key(os::kMsgKeyDown, os::kVkControl);
                Key(os::kMsgKeyDown, 'A');
                return true;
            });
        steps.push_back(
            [this]
            {
                Key(os::kMsgKeyUp, 'A');
                Key(os::kMsgKeyUp, os::kVkControl);
                return true;
            });
        steps.push_back(
            [this, text]
            {
                for (const char c : text)
                    Key(os::kMsgChar, uintptr_t(uint8_t(c)));
                return true;
            });
    }

    // Inside an answer the steps wait for the pop-up's loop; otherwise frames
    // are drawn here until they are played and what they caused is handled.
    void Act(std::vector<Step> steps)
    {
        for (Step& step : steps)
            steps_.push_back(std::move(step));
        if (answering_) return;
        for (int32_t frame = 0; !steps_.empty(); ++frame)
        {
            if (frame == kActionFrameGuard)
            {
                ADD_FAILURE() << "an action's steps were not played in " << kActionFrameGuard << " frames";
                steps_.clear();
                break;
            }
            backend_.Present(app_);
            app_.PumpAll();
        }
        Settle();
    }

    // After every frame: the next step, else an answer for a pop-up just shown.
    void OnFrame()
    {
        app_.PostMessage(ui::kNoWindow, ui::kWmUser);
        // A pop-up that stays open far beyond its steps is ended, so that the test goes on.
        const size_t open = backend_.GetModalCount();
        framesInPopUp_ = open == 0 ? 0 : framesInPopUp_ + 1;
        if (framesInPopUp_ > kActionFrameGuard)
        {
            ADD_FAILURE() << "a pop-up stayed open for " << kActionFrameGuard << " frames";
            steps_.clear();
            framesInPopUp_ = 0;
            const ui::ImGuiBackend::Modal& front = backend_.GetModal(open - 1);
            if (auto* dialog = dynamic_cast<ui::Dialog*>(app_.FindWindow(front.dialog)))
                dialog->EndDialog(ui::kIdCancel);
            else
                const_cast<ui::ImGuiBackend::Modal&>(front).answer = ui::kIdCancel;
            return;
        }
        if (!steps_.empty())
        {
            if (steps_.front()()) steps_.pop_front();
            return;
        }
        const size_t count = backend_.GetModalCount();
        if (count == 0) return;
        const ui::ImGuiBackend::Modal& modal = backend_.GetModal(count - 1);
        const auto key = std::make_tuple(&modal, modal.kind, modal.dialog, modal.box.text);
        if (answered_ == key) return;
        answered_ = key;
        switch (modal.kind)
        {
        case ui::ImGuiBackend::Modal::Kind::Dialog:
        {
            auto* dialog = dynamic_cast<ui::Dialog*>(app_.FindWindow(modal.dialog));
            if (!dialog || modals_.empty())
            {
                ADD_FAILURE() << "a modal dialog with no answer";
                if (dialog) dialog->EndDialog(ui::kIdCancel);
                return;
            }
            const std::function<void(ui::Dialog&)> answer = std::move(modals_.front());
            modals_.pop_front();
            answering_ = dialog;
            answer(*dialog);
            answering_ = nullptr;
            return;
        }
        case ui::ImGuiBackend::Modal::Kind::File:
        {
            if (files_.empty()) ADD_FAILURE() << "a file chooser with no answer";
            const std::optional<std::string> name = files_.empty() ? std::nullopt : files_.front();
            if (!files_.empty()) files_.pop_front();
            if (!name)
            {
                steps_.push_back(ClickAt([this] { return Centre(Item("modal:Cancel")); }));
                return;
            }
            steps_.push_back(ClickAt([this] { return Centre(Item("modal:name")); }));
            std::vector<Step> typing;
            AppendTyping(typing, *name);
            for (Step& step : typing)
                steps_.push_back(std::move(step));
            steps_.push_back(ClickAt([this] { return Centre(Item(modal_save_)); }));
            return;
        }
        case ui::ImGuiBackend::Modal::Kind::Box:
            boxes_.push_back(modal.box.text);
            steps_.push_back(ClickAt([this] { return Centre(Item("modal:OK")); }));
            return;
        default:
            ADD_FAILURE() << "a pop-up the edit does not answer";
            return;
        }
    }

    ui::ImGuiBackend& backend_;
    ui::Application& app_;
    std::deque<Step> steps_;
    std::deque<std::function<void(ui::Dialog&)>> modals_;
    std::deque<std::optional<std::string>> files_;
    std::vector<std::string> boxes_;
    ui::Dialog* answering_ = nullptr;
    int32_t framesInPopUp_ = 0;
    std::tuple<const void*, ui::ImGuiBackend::Modal::Kind, ui::WindowId, std::string> answered_{};
    const std::string modal_save_ = "modal:Save";
};
