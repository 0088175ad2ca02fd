#include "tests/support/krStandInRecorders.h"

#include "engine/menu/krMenuWidgetsStandIn.h"
#include "engine/menu/krPanelScrollStandIn.h"
#include "engine/vscript/compiler/krVisualScriptStandIn.h"

#include <algorithm>

VisualScriptRecorder::VisualScriptRecorder()
{
    SetVisualScriptStandInWatcher([this](std::string_view call) { calls.emplace_back(call); });
}

VisualScriptRecorder::~VisualScriptRecorder()
{
    SetVisualScriptStandInWatcher(nullptr);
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
