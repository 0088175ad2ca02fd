#pragma once
// Recorders of what the stand-ins are asked while the recorder lives: each puts
// itself in as its stand-in's watcher and takes itself out when it goes.
#include "engine/core/base/krWeakHandle.h"
#include "engine/menu/krMenuStandIn.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class krPanel;

class StandInRecorder
{
public:
    StandInRecorder() = default;
    StandInRecorder(const StandInRecorder&) = delete;
    StandInRecorder& operator=(const StandInRecorder&) = delete;
};

// One line per call of the visual-script stand-in ("CallIn Entry", ...).
class VisualScriptRecorder : StandInRecorder
{
public:
    VisualScriptRecorder();
    ~VisualScriptRecorder();

    std::vector<std::string> calls;
};

// The frame calls of one menu; the menu may go first.
class MenuFrameRecorder : StandInRecorder
{
public:
    explicit MenuFrameRecorder(krMenu& menu);
    ~MenuFrameRecorder();

    size_t Count(char kind) const;

    std::vector<krMenu::FrameCall> calls;

private:
    krHandle menu_;
};

// What the panel-scroll stand-in was asked of each panel.
class PanelScrollRecorder : StandInRecorder
{
public:
    struct Panel
    {
        int32_t extentUpdates = 0;
        int32_t positionChanges = 0;
        float position = 0.0f;
    };

    PanelScrollRecorder();
    ~PanelScrollRecorder();

    // All zero for a panel never scrolled.
    Panel Of(const krPanel& panel) const;

private:
    std::map<krHandle, Panel> panels_;
};

// Reloads of any language table.
class LanguageReloadRecorder : StandInRecorder
{
public:
    LanguageReloadRecorder();
    ~LanguageReloadRecorder();

    int reloads = 0;
};
