#pragma once
// The game the editor runs beside: the current game layer's running game,
// which nodes the editor makes belong to. Null while no game layer runs; the
// editor then makes nodes that belong to none.
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <vector>

class krRunningGame;
class krScene;

krRunningGame* CurrentGameLayerOrNull();
void SetCurrentGameLayer(krRunningGame* game);
// Back to the engine's start folder when a game runs (a file dialog may have moved it).
void RestoreGameWorkingDirectory();

// The entities the game acts on in its editor mode, with the scene they
// belong to: set together, so ids never meet another document's scene.
struct krEditorPublished
{
    krScene* scene = nullptr;
    std::vector<int32_t> ids;
};
const krEditorPublished& PublishedEditorSelection();
void PublishEditorSelection(krScene* scene, std::vector<int32_t> ids);
// A scene that goes takes its ids along.
void ForgetPublishedScene(const krScene* scene);

// The windows in which the game shows: the engine window first, then the tool
// windows that let the game run while they are in front.
std::vector<ui::WindowId>& EditorGameWindows();
