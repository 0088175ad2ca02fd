#pragma once
// The mission editor as an application beside the running game: it opens on
// the game's mission (or, without a game, a new one or the ".krScript" named
// on the command line) in its main frame, and while its loop runs, every idle
// pass runs one engine frame when a window that shows the game is in front.
// Otherwise the game is silent, its frame timer restarts, and the pass waits
// a little for input instead of spinning.
#include "editor/krEditorGame.h"
#include "engine/app/ui/krMFCApp.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class krEditorEngine;
class krEngine;
class krString;

// What shows the editor's windows to the user, made as the editor starts when
// no backend was given before; null leaves them headless. By default a window
// of its own beside the game's, and none without a game window.
using krEditorBackendMaker = std::function<std::unique_ptr<ui::Backend>(const void* gameWindow)>;
void SetEditorBackendMaker(krEditorBackendMaker maker);

class krMissionEditor : public krMFCApp
{
public:
    // How long an idle pass waits for input while the game is not in front.
    static constexpr double kAwayWaitSeconds = 0.05;

    explicit krMissionEditor(krEngine& engine);
    explicit krMissionEditor(std::unique_ptr<krEditorEngine> engine);
    ~krMissionEditor() override;

    bool InitInstance() override;
    bool OnIdle(int32_t count) override;
    int32_t Run() override;

    bool IsLoopRunning() const { return loopRunning_; }

private:
    std::unique_ptr<krEditorEngine> engine_;
    std::unique_ptr<ui::Backend> backend_;
    bool loopRunning_ = false;
};

// Opens the path as a mission document while the editor's loop runs (1);
// 0 otherwise, and nothing happens.
int32_t OpenInMissionEditor(const krString& path);
