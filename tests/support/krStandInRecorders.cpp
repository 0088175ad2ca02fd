#include "tests/support/krStandInRecorders.h"

#include "engine/menu/krMenuWidgetsStandIn.h"
#include "engine/menu/krPanelScrollStandIn.h"
#include "engine/vscript/krVisualScriptStandIn.h"

#include <algorithm>

VisualScriptRecorder::VisualScriptRecorder()
{
    SetVisualScriptStandInWatcher([this](std::string_view call) { calls.emplace_back(call); });
}

VisualScriptRecorder::~VisualScriptRecorder()
{
    SetVisualScriptStandInWatcher(nullptr);
}

MenuFrameRecorder::MenuFrameRecorder(krMenu& menu) : menu_(menu.GetHandle())
{
    menu.SetFrameWatcher([this](const krMenu::FrameCall& call) { calls.push_back(call); });
}

MenuFrameRecorder::~MenuFrameRecorder()
{
    if (krMenu* menu = krMenu::FromHandle(menu_)) menu->SetFrameWatcher(nullptr);
}

size_t MenuFrameRecorder::Count(char kind) const
{
    return size_t(
        std::count_if(calls.begin(), calls.end(), [kind](const auto& call) { return call.kind == kind; }));
}

PanelScrollRecorder::PanelScrollRecorder()
{
    SetPanelScrollWatcher(
        [this](const krPanel& panel, std::optional<float> position)
        {
            Panel& record = panels_[panel.GetHandle()];
            if (!position)
            {
                ++record.extentUpdates;
                return;
            }
            ++record.positionChanges;
            record.position = *position;
        });
}

PanelScrollRecorder::~PanelScrollRecorder()
{
    SetPanelScrollWatcher(nullptr);
}

PanelScrollRecorder::Panel PanelScrollRecorder::Of(const krPanel& panel) const
{
    const auto found = panels_.find(panel.GetHandle());
    return found == panels_.end() ? Panel{} : found->second;
}

StandInCallCounter::StandInCallCounter(SetWatcher setWatcher) : setWatcher_(setWatcher)
{
    setWatcher_([this] { ++count; });
}

StandInCallCounter::~StandInCallCounter()
{
    setWatcher_(nullptr);
}
