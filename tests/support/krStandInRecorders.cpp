#include "tests/support/krStandInRecorders.h"

#include "engine/menu/krPanel.h"
#include "engine/menu/krPanelScrollStandIn.h"

#include <algorithm>

PanelScrollRecorder::PanelScrollRecorder()
{
    SetPanelScrollWatcher(
        [this](const krPanel& panel, std::optional<float> position)
        {
            Panel& record = panels_[panel.GetHandle()];
            // A call without a position counts as an extent update; one with a position counts as
            // a move and keeps the latest value.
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
    // A panel that was never reported reads as a default Panel.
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
